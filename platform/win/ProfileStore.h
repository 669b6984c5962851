#pragma once

#include <QString>
#include <QStringList>

#include <utility>

// The private-profile functions the settings code expects, over our own ini
// engine: section and key names compare without case, the first matching key
// wins, new keys go to the end of their section and new sections to the end of
// the file. Parsed files are kept in one process-wide cache, so a write through
// one object is seen by the next read through any other; a file changed on disk
// is read again. Changes are written out by flush() (whole file, atomically).
// Main thread use is expected; the cache is guarded anyway.
namespace ProfileStore {

// How a file that is new or empty is written; an existing file keeps the
// encoding its byte-order mark (or its absence) announces.
enum class Flavor { Unicode, Ansi };

constexpr int kMaxValueChars = 2047;
constexpr int kMaxSectionChars = 131070;
constexpr int kMaxSectionNameChars = 8190;

// The value, cut to kMaxValueChars; `fallback` when the key is absent.
QString readString(const QString &path, Flavor flavor, const QString &section, const QString &key,
                   const QString &fallback);

// False when the file can't be written, with the reason in *reason. The change stays in the
// cache until flush().
bool writeString(const QString &path, Flavor flavor, const QString &section, const QString &key,
                 const QString &value, QString *reason = nullptr);
bool deleteKey(const QString &path, Flavor flavor, const QString &section, const QString &key,
               QString *reason = nullptr);
bool eraseSection(const QString &path, Flavor flavor, const QString &section,
                  QString *reason = nullptr);

// Non-blank lines of the section as they stand ("key=value"), in file order,
// cut where they would pass kMaxSectionChars with one terminator per line.
QStringList readSection(const QString &path, Flavor flavor, const QString &section);
// Section names in file order, cut at kMaxSectionNameChars with terminators.
QStringList readSectionNames(const QString &path, Flavor flavor);

// Every section's name in file order with its value of `key` (empty when
// absent), uncut: for code that walks a whole database file.
QList<std::pair<QString, QString>> readKeyOfAllSections(const QString &path, Flavor flavor,
                                                        const QString &key);

// How the file was read. Unreadable: there but can't be read (reads give the
// defaults, and it is never written); Damaged: its text is damaged (read as
// empty; kept aside before it is first written); NotUnicode: a Unicode file in
// another form (read as it stands; kept aside before it is first written). The
// reason in *problem (empty when Read).
enum class ReadState { Read, NotUnicode, Damaged, Unreadable };
ReadState readState(const QString &path, Flavor flavor, QString *problem = nullptr);

// Writes the cached changes of one file, or of all files. False on a failed write, with the
// system's reason in *reason (each failed file and its reason in *failures).
bool flush(const QString &path, QString *reason = nullptr);
bool flushAll(QList<std::pair<QString, QString>> *failures = nullptr);

// Drops the cached copy (after the file was rewritten as raw lines); unsaved
// changes to it are written first.
void forget(const QString &path);

}  // namespace ProfileStore
