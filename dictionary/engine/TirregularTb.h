#pragma once

#include "dictionary/engine/TWordTable.h"

#include <QString>
#include <QStringList>

// The irregular forms of English words ("go -> went, gone"): one line per base
// form, then "->", then its forms separated by blanks and/or commas.
class TirregularTb {
 public:
  // Loads the file; a missing file leaves the table empty.
  explicit TirregularTb(const QString &fileName);

  // The base form of an irregular form (found without regard to case).
  bool Lookup(const QString &form, QString &base) const;
  int FormCount() const { return m_forms.Count(); }

  // "dict filter/common/irregular_Tb.txt" in the program folder.
  static QString DefaultFileName();
  // The one table the lookups share; loaded from DefaultFileName on first use.
  static const TirregularTb &Shared();
  // Reloads the shared table in place (from DefaultFileName when empty), so
  // that no holder of it is left with a stale one.
  static void ReloadShared(const QString &fileName = {});

 private:
  void Load(const QString &fileName);

  QStringList m_bases;  // one per line of the file
  TWordTable m_forms;   // form -> line number
};
