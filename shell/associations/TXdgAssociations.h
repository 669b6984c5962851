#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What the file associations become on a freedesktop system, in the user's
// own folders (no administrator rights): a desktop entry that opens files
// with the program, a default application per MIME type in "mimeapps.list"
// (the default it replaced is kept in a backup list of ours, restored on
// release), and a MIME package declaring the extensions the system has no
// type for. Main thread only.
class TXdgAssociations {
 public:
  // $XDG_DATA_HOME and $XDG_CONFIG_HOME (or their defaults).
  TXdgAssociations();
  TXdgAssociations(QString dataHome, QString configHome);

  // The MIME type of files with the extension (".mp3"): a known audio or video
  // type first, else any known type, else our own "application/x-sonvera-<ext>".
  static QString MimeTypeOfExt(const QString &ext);
  static bool IsOwnType(const QString &mimeType);

  QString DesktopFile(const QString &desktopId) const;
  QString MimeAppsFile() const;
  QString BackupFile() const;
  QString MimePackageFile() const;

  // The desktop entry "<desktopId>" that opens one file with the program for
  // the given types; `name` and `comment` are its texts.
  bool WriteDesktopEntry(const QString &desktopId, const QString &name, const QString &comment,
                         const QString &programFile, const QStringList &mimeTypes);
  bool RemoveDesktopEntry(const QString &desktopId);
  // Our MIME package: one type per extension (key, with its dot) with its
  // comment (value); an empty map removes the package.
  bool WriteMimePackage(const QMap<QString, QString> &commentsByExt);

  // Makes desktopId the type's default; the default it replaces (when not
  // already ours) is kept in the backup list.
  bool TakeDefault(const QString &mimeType, const QString &desktopId);
  // When the type's default is ours: the backed-up default comes back, or our
  // line goes when there was none. A default someone else set meanwhile stays.
  bool ReleaseDefault(const QString &mimeType, const QString &desktopId);

  // Rebuilds the user's MIME and desktop databases with their tools, when
  // installed (run with argument lists, never through a shell).
  void NotifyShell() const;

  // The reason of the last failed write.
  QString LastError() const { return error_; }

  // A Desktop Entry "Exec" argument for the path, escaped by the Desktop Entry
  // rules and quoted only when it holds a reserved character, so any path
  // reaches the program as one argument and a plain one stays a plain word.
  static QString ExecArgument(const QString &path);

 private:
  bool fail(const QString &reason);

  QString dataHome_;
  QString configHome_;
  QString error_;
};
