/*
 * Gathers the file work the program shares: reading and writing whole files, probing for write
 * access, walking folders, handling link files and cutting up paths. Text and list saves build
 * their bytes in memory and end in SaveFileWhole, which leaves the replacing to TSafeSaveFile. The
 * settings functions first resolve the path with that class, so that they reach the same file a
 * save would. Folder listings go through one recursive walker. Most functions report failure by an
 * empty or false result.
 */
#include "foundation/FileUtils.h"

#include "foundation/ConstStrings.h"
#include "foundation/QzMessageBox.h"

#include "platform/win/CodePages.h"
#include "platform/win/TSafeSaveFile.h"
#include "platform/win/TextEncoding.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text by its byte-order mark, every line ended with CR LF.
QString wideLines(const QByteArray &bytes) {
  // markOf answers Ansi when there is no mark, and such bytes need decodeUnmarked to find their
  // encoding.
  const TextEncoding::Decoded decoded = TextEncoding::markOf(bytes) == TextEncoding::Kind::Ansi
                                            ? TextEncoding::decodeUnmarked(bytes, 0)
                                            : TextEncoding::decode(bytes, 0);
  QString out;
  for (const QString &line : TextEncoding::splitLines(decoded.text)) out += line + "\r\n";
  return out;
}

// Gives fewer bytes when the file is shorter and none when it can't be opened, so callers must not
// index into the result.
QByteArray readHead(const QString &path, qint64 count) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.read(count) : QByteArray();
}

// Hidden entries are left out, because the filters passed in don't ask for QDir::Hidden.
QFileInfoList sortedEntries(const QString &folder, QDir::Filters filters,
                            const QStringList &nameFilters = {}) {
  QDir dir(folder);
  dir.setNameFilters(nameFilters);
  dir.setFilter(filters);
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  return dir.entryInfoList();
}

// One walker for both folder and file mode; returns false once stopped.
bool walk(const QString &folder, const QString &mask, bool fileMode, bool recursive, bool topLevel,
          const QStringList &excluded, QStringList &list, const WalkCallback &onFolder,
          const WalkCallback &onFile) {
  bool stop = false;
  // Files of this folder come before those of its sub-folders. An entry is listed before its
  // callback runs, so the file at which a walk is stopped is still in the list.
  if (fileMode) {
    for (const QFileInfo &fi : sortedEntries(folder, QDir::Files, {mask})) {
      list << fi.absoluteFilePath();
      if (onFile) onFile(fi.absoluteFilePath(), &stop);
      if (stop) return false;
    }
    if (!recursive) return true;
  }
  for (const QFileInfo &fi : sortedEntries(folder, QDir::Dirs | QDir::NoDotAndDotDot)) {
    // The slash matters for the comparison below: the exclusion /m/old/ passes over /m/old/ but
    // not /m/older/. Deeper levels aren't compared, as the recursive call passes topLevel as
    // false.
    const QString sub = WithSlash(fi.absoluteFilePath());
    if (topLevel && std::any_of(excluded.begin(), excluded.end(), [&](const QString &ex) {
          return !ex.isEmpty() && sub.startsWith(ex, Qt::CaseInsensitive);
        }))
      continue;
    // The callback runs before the folder is listed or entered, so stopping here leaves this
    // folder out, unlike a stop at a file.
    if (onFolder) onFolder(sub, &stop);
    if (stop) return false;
    if (!fileMode) list << sub;
    // A false result travels up through all levels, so that one stop ends the whole walk and not
    // just this branch.
    if (recursive && !walk(sub, mask, fileMode, recursive, false, excluded, list, onFolder, onFile))
      return false;
  }
  return true;
}

QString desktopExecQuote(const QString &path) {
  // Desktop Entry quoting: the argument in double quotes, with the characters
  // " ` $ and backslash escaped, and % doubled so it is not a field code.
  QString out;
  // As an example, /a$b 5%.x becomes "/a\$b 5%%.x"; ShellLinkTarget undoes this.
  for (const QChar c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return '"' + out + '"';
}

}  // namespace

QString ProgramFileName() {
  // Taken out of the environment at the first call, so that the programs this
  // one starts (the registrar, a browser) don't take the launcher for theirs.
  static const QString launcher = [] {
    const QString path = qEnvironmentVariable(kLauncherFileVariable);
    qunsetenv(kLauncherFileVariable);
    return path;
  }();
  // The file is tested at each call, so a launcher that has since been removed gives way to the
  // running executable.
  if (!launcher.isEmpty() && QFileInfo(launcher).isFile()) return launcher;
  // Resolving this link gives the real path of the executable; the path Qt knows is the fallback
  // when that yields nothing.
  const QString self = QFileInfo("/proc/self/exe").canonicalFilePath();
  return self.isEmpty() ? QCoreApplication::applicationFilePath() : self;
}

qint64 WideFileSize(const QString &path) {
  const QFileInfo fi(path);
  return fi.isFile() ? fi.size() : 0;
}

// A missing, an unreadable and an empty file all give an empty array; a caller that must tell them
// apart has to ask separately.
QByteArray ReadFileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList LoadListFromFileCP(const QString &path, int codePage) {
  return TextEncoding::splitLines(CodePages::toUnicode(ReadFileBytes(path), codePage));
}

// Looks at the owner's write permission alone, and a missing file doesn't count as read-only.
// Whether this process can really write is what FileWritable finds out.
bool IsFileReadOnly(const QString &path) {
  const QFileInfo fi(path);
  return fi.exists() && !(fi.permissions() & QFileDevice::WriteOwner);
}

bool FileWritable(const QString &path) {
  QFile f(path);
  if (f.exists()) return f.open(QIODevice::ReadWrite | QIODevice::Append);
  // NewOnly fails when the file has appeared since the test above, so remove() below deletes a
  // file created here and not somebody else's.
  if (!f.open(QIODevice::ReadWrite | QIODevice::NewOnly)) return false;
  f.close();
  f.remove();
  return true;
}

bool FolderWritable(const QString &path) {
  if (path.isEmpty()) return false;
  const int slash = static_cast<int>(path.lastIndexOf('/'));
  // For /m/a.srt the folder probed is /m/, and for a bare file name it is the working folder.
  const QString folder = slash >= 0 ? path.left(slash + 1) : QString("./");
  if (!QFileInfo(folder).isDir()) return false;
  QTemporaryFile probe(folder + "tmp-XXXXXX.txt");  // created exclusively, removed on return
  return probe.open();
}

bool FileHasNoBom(const QString &path) {
  // Three bytes are enough for the longest mark looked for, the EF BB BF of UTF-8.
  return TextEncoding::markOf(readHead(path, 3)) == TextEncoding::Kind::Ansi;
}

bool IsUtf16LeFile(const QString &path) { return readHead(path, 2) == QByteArray("\xFF\xFE", 2); }

bool FileMentionsVideo(const QString &path) {
  QByteArray head = readHead(path, 1024);
  // In UTF-16 a zero byte stands beside each Latin letter; without the zeros the plain search
  // finds the word there too.
  head.removeIf([](char c) { return c == '\0'; });
  return head.contains("video") || head.contains("Video");
}

QString LoadWideTextFile(const QString &path) {
  if (!QFileInfo(path).isFile()) return {};
  return wideLines(ReadFileBytes(path));
}

// Callers get no error, just the log has the reason; SettingsFileExists tells whether there is a
// file to read.
QByteArray ReadSettingsFileBytes(const QString &path) {
  QByteArray bytes;
  QString reason;
  if (!TSafeSaveFile::ReadTarget(path, &bytes, &reason))
    qWarning().noquote() << "settings file" << path << "can't be read:" << reason;
  return bytes;
}

bool SettingsFileExists(const QString &path) {
  struct stat st;
  // SaveTarget has already followed the learner's own links. A link still standing at the name is
  // another user's, and lstat sees the link itself, which is no regular file.
  return ::lstat(QFile::encodeName(TSafeSaveFile::SaveTarget(path)).constData(), &st) == 0 &&
         S_ISREG(st.st_mode);
}

QString LoadWideSettingsFile(const QString &path) { return wideLines(ReadSettingsFileBytes(path)); }

bool OpenSettingsFileInPlace(QFile &file, const QString &path, QIODevice::OpenMode mode) {
  const QByteArray name = QFile::encodeName(TSafeSaveFile::SaveTarget(path));
  // O_NOFOLLOW makes a link left at the name fail with ELOOP instead of being followed, and the
  // branch below depends on that error. O_NONBLOCK keeps the open from waiting on a special file,
  // and O_CLOEXEC keeps the descriptor from programs started later. After a link is removed,
  // O_EXCL makes the second open fail if something has taken the name again.
  const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(name.constData(), flags, 0666);
  // Another user's link: what it points to is not the learner's settings.
  if (fd < 0 && errno == ELOOP && ::unlink(name.constData()) == 0)
    fd = ::open(name.constData(), flags | O_EXCL, 0666);
  if (fd < 0) return false;
  // The open descriptor is examined rather than the name, so the file tested is the one that gets
  // written. `file` takes the descriptor over as the last condition; when one fails, it is closed
  // here.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  // The descriptor was opened without O_APPEND, so appending depends on moving to the end here.
  return !mode.testFlag(QIODevice::Append) || file.seek(file.size());
}

bool SaveWideTextLines(const QString &path, const QStringList &lines, QString *reason) {
  QString text;
  for (const QString &line : lines) text += line + "\r\n";
  return SaveFileWhole(path, TextEncoding::encode(text, TextEncoding::Kind::Utf16Le), reason);
}

bool SaveListToFile(const QList<QByteArray> &lines, const QString &path, QString *reason) {
  QByteArray bytes;
  for (const QByteArray &line : lines) bytes += line + "\r\n";
  return SaveFileWhole(path, bytes, reason);
}

QList<QByteArray> LoadListFromFile(const QString &path) {
  QList<QByteArray> lines;
  const QByteArray bytes = ReadFileBytes(path);
  qsizetype start = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines << bytes.mid(start, i - start);
    // CR LF counts as one line end, while CR or LF alone also ends a line: a, CR LF, LF, b gives
    // a, an empty line and b.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // What follows the last line end is a line only when it isn't empty, so a list written by
  // SaveListToFile doesn't gain an empty line when read back.
  if (start < bytes.size()) lines << bytes.mid(start);
  return lines;
}

void ListSubFolders(const QString &folder, QStringList &list, bool recursive) {
  walk(WithSlash(folder), {}, false, recursive, true, {}, list, {}, {});
}

void FindFilesRecursive(const QString &maskPath, QStringList &list, bool recursive,
                        const QStringList &excludedFolders, const WalkCallback &onFolder,
                        const WalkCallback &onFile) {
  const QFileInfo fi(maskPath);
  walk(WithSlash(fi.path()), fi.fileName(), true, recursive, true, excludedFolders, list, onFolder,
       onFile);
}

void ListFilesOfMask(const QString &maskPath, QStringList &list, const WalkCallback &onFile) {
  const QFileInfo fi(maskPath);
  walk(WithSlash(fi.path()), fi.fileName(), true, false, true, {}, list, {}, onFile);
}

QString DesktopFolderPath() {
  const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return desktop.isEmpty() ? QString() : WithSlash(desktop);
}

QString ShellLinkTarget(const QString &linkFile) {
  const QFileInfo fi(linkFile);
  // Links come first, so a symbolic link whose own name ends with .desktop gives its target and
  // isn't read as a link file.
  if (fi.isSymLink()) return fi.symLinkTarget();
  if (!linkFile.endsWith(".desktop", Qt::CaseInsensitive) || !fi.isFile()) return {};
  for (const QString &line : LoadListFromFileCP(linkFile, CodePages::kUtf8)) {
    if (line.startsWith("URL=file://")) return line.mid(11);
    if (line.startsWith("Exec=")) {
      const QString exec = line.mid(5).trimmed();
      // An unquoted command ends at its first blank, so arguments behind the program are dropped.
      if (!exec.startsWith('"')) return exec.section(' ', 0, 0);
      QString target;
      for (int i = 1; i < exec.size() && exec[i] != '"'; ++i) {
        // Steps over the escaping backslash and takes the next character as it is, so an escaped
        // quote doesn't end the path.
        if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
        target += exec[i];
      }
      return target.replace("%%", "%");
    }
  }
  return {};
}

bool CreateShortcut(const QString &target, const QString &linkFile, const QString &description) {
  if (!linkFile.endsWith(".desktop", Qt::CaseInsensitive)) {
    // QFile::link doesn't replace an existing file, so an older link of this name has to go first.
    QFile::remove(linkFile);
    return QFile::link(target, linkFile);
  }
  const QString name = QFileInfo(target).completeBaseName();
  // Line breaks in the description become blanks, since a break would end the Comment entry and
  // make the rest a line of its own.
  const QString entry = "[Desktop Entry]\nType=Application\nName=" + name +
                        "\nComment=" + QString(description).replace('\n', ' ') +
                        "\nExec=" + desktopExecQuote(target) + "\n";
  if (!SaveFileWhole(linkFile, entry.toUtf8())) return false;
  // Adds the owner's execute permission to those the file has; many desktops start a link file
  // only when it is marked executable.
  return QFile::setPermissions(linkFile, QFile::permissions(linkFile) | QFileDevice::ExeOwner);
}

bool CreateDesktopShortcut(const QString &target, const QString &linkName,
                           const QString &description) {
  const QString desktop = DesktopFolderPath();
  return !desktop.isEmpty() && CreateShortcut(target, desktop + linkName, description);
}

// Without a slash lastIndexOf gives -1, so the folder is empty and FileNameOf returns the whole
// text; the two results joined give the path again.
QString FolderOf(const QString &path) { return path.left(path.lastIndexOf('/') + 1); }

QString FileNameOf(const QString &path) { return path.mid(path.lastIndexOf('/') + 1); }

QString WithoutExt(const QString &path) {
  const int slash = int(path.lastIndexOf('/'));
  const int dot = int(path.lastIndexOf('.'));
  // The dot must lie behind the last slash: /a.b/c has no extension and stays whole. With neither
  // character both positions are -1 and the path is kept too.
  return dot > slash ? path.left(dot) : path;
}

QString WithSlash(const QString &folder) { return folder.endsWith('/') ? folder : folder + '/'; }

bool MayReplaceExtendedName(const QString &chosen, const QString &target) {
  // With an unchanged name the save dialog has already asked, so a second question is spared.
  if (target == chosen || !QFileInfo::exists(target)) return true;
  return QzMessageBoxEx(cnts_overwrite_Confirm + QStringLiteral("\r\n") + target, kMbYes | kMbNo,
                        kDefNo) == kIdYes;
}

QString SaveErrorText(const QString &path, const QString &reason) {
  return reason.isEmpty() ? QStringLiteral("Can't save %1").arg(path)
                          : QStringLiteral("Can't save %1: %2").arg(path, reason);
}

// Every save goes through a temporary file of its own; see TSafeSaveFile. What earlier saves of
// the file that were killed left beside it goes first.
bool SaveFileWhole(const QString &path, const QByteArray &bytes, QString *reason) {
  // Runs before Open, so this save's own temporary file doesn't exist yet when leftovers are
  // removed.
  TSafeSaveFile::RemoveLeftovers(path);
  TSafeSaveFile save(path);
  // The order carries the promise that the old file stays whole: Commit isn't reached unless the
  // file opened and WriteWhole succeeded. *reason is left alone on success.
  if (save.Open() && WriteWhole(save.File(), bytes) && save.Commit()) return true;
  if (reason) *reason = save.File().isOpen() ? save.File().errorString() : save.ErrorString();
  return false;
}

void RemoveSaveLeftover(const QString &path) { TSafeSaveFile::RemoveLeftovers(path); }
