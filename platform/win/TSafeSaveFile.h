#pragma once

#include <QFile>
#include <QString>

#include <functional>

#include <sys/types.h>

// A file replaced whole or not at all. It is written under a temporary name beside the file it
// replaces: that file's name, the suffix, '-' and six random letters and digits. The temporary
// file is created new and exclusive, never through a link, so nothing another user planted in a
// shared folder (a link to one of the learner's other files) is ever opened or written. Commit
// syncs it to the disk, checks that its name still holds it (not a link put there since), renames
// it over the file and syncs the folder, so a power cut keeps the new name.
// A link at the file's name that the user made is saved through (its target is replaced); a link
// another user owns is replaced itself. The new file keeps the old one's permissions when the old
// one is the user's own, else it gets the default ones (the umask's).
// One thread at a time.
class TSafeSaveFile {
 public:
  static constexpr char kSaveSuffix[] = ".sonvera-save";

  TSafeSaveFile() = default;
  explicit TSafeSaveFile(const QString &name, const QString &suffix = kSaveSuffix);
  ~TSafeSaveFile();  // an uncommitted temporary file is removed
  TSafeSaveFile(const TSafeSaveFile &) = delete;
  TSafeSaveFile &operator=(const TSafeSaveFile &) = delete;

  // The file to replace next; what was open is discarded.
  void SetName(const QString &name, const QString &suffix = kSaveSuffix);
  QString Name() const { return m_name; }

  // What Open does about an existing file that isn't writable: refuse to replace it (the user
  // keeps it as it is), or replace it (a file the program makes again from its sources).
  enum class ReadOnly { Refused, Replaced };
  // Creates the temporary file, open for reading and writing, unbuffered. False with
  // ErrorString(): the system's reason, or that the existing file isn't writable.
  bool Open(ReadOnly readOnly = ReadOnly::Refused);
  // The temporary file while it is open.
  QFile &File() { return m_file; }
  // Syncs the temporary file and renames it over SaveTarget(name) (the name given at the start
  // when empty). False with ErrorString(); the temporary file is removed then. Closes the file.
  bool Commit(const QString &name = {});
  // Closes the file and removes it.
  void Discard();
  QString ErrorString() const { return m_error; }

  // The file a save of `name` replaces: `name`, or the target of a link there that the user owns
  // (followed through further such links).
  static QString SaveTarget(const QString &name);
  // The bytes of SaveTarget(name), opened without following a link: a link at the name that
  // another user owns is read as no file, as a missing file is (empty, true), so nothing a
  // stranger points it to (one of the learner's private files) is read as the learner's. False
  // with the system's reason when the file is there but can't be read.
  static bool ReadTarget(const QString &name, QByteArray *bytes, QString *reason);
  // Removes what saves that a kill or a power cut stopped left beside the files of `folder`
  // whose names `isName` accepts: temporary files of `suffix`, the user's own regular files only.
  // A save that still runs (in any process) holds a lock on its file, which is passed over.
  static void RemoveLeftovers(const QString &folder, const QString &suffix,
                              const std::function<bool(const QString &fileName)> &isName);
  // The same for the one file `name`.
  static void RemoveLeftovers(const QString &name, const QString &suffix = kSaveSuffix);

 private:
  bool fail(const QString &reason);
  bool stillOurs() const;

  QString m_name;
  QString m_suffix = kSaveSuffix;
  QString m_target;  // SaveTarget(m_name) when opened
  QString m_error;
  QFile m_file;
  dev_t m_device = 0;
  ino_t m_inode = 0;
  bool m_created = false;
};
