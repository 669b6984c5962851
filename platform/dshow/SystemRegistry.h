#pragma once

#include "platform/dshow/Guid.h"

#include <QString>
#include <QStringList>

// The keys of the system registry's class root that the graph builder reads,
// kept in memory and owned by the program:
//   "CLSID\{id}"                       default value: the class name
//   "CLSID\{083863F1-70DE-11D0-BD40-00A0C911CE86}\Instance\{id}"
//                                      "CLSID", "FriendlyName"
//     (both for every class of the system class table, as it is when read);
//   "Media Type\Extensions\.ext"       "Source Filter", "Media Type", "Subtype"
//   "Media Type\{major}\{subtype}"     "Source Filter", and check-byte patterns
//                                      ("offset,length,mask,value" quads) named "0", "1"...
//     (written by the filters at start-up).
// Nothing comes from a file the user can write, so a class id read here only
// names a class compiled into the program. Key paths are separated by "\";
// keys and value names compare without case; class ids are written in upper-case
// braced form. Main thread.
class SystemRegistry {
 public:
  // A key exists when it has values or sub-keys.
  static bool KeyExists(const QString &key);
  // The names of the key's direct sub-keys, sorted without case.
  static QStringList SubKeys(const QString &key);
  // The names of the key's values; "" is the default value.
  static QStringList ValueNames(const QString &key);
  // False when the key or the value is missing.
  static bool ReadString(const QString &key, const QString &name, QString *value);

  // Start-up: sets one value, creating the key.
  static void WriteString(const QString &key, const QString &name, const QString &value);
  // "Media Type\Extensions\<ext>" (ext with its dot) naming source; a null
  // subtype writes no "Subtype".
  static void RegisterExtension(const QString &ext, REFCLSID source, REFGUID major,
                                REFGUID subtype);
  // "Media Type\{major}\{subtype}" naming source, with the patterns as "0", "1"...
  static void RegisterCheckBytes(REFGUID major, REFGUID subtype, REFCLSID source,
                                 const QStringList &patterns);
};
