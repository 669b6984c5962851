#include "platform/win/TSafeSaveFile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTagLength = 6;
constexpr int kNameAttempts = 100;
constexpr int kMostLinks = 40;

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

QString systemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

QString randomTag() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString tag;
  for (int i = 0; i < kTagLength; ++i)
    tag += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(int(sizeof kLetters) - 1)]);
  return tag;
}

bool ownRegularFile(const struct stat &st) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// The folder is synced after a rename so that the new name is on the disk too. A file system
// that can't sync a folder keeps the name as well as it can; the file itself is saved already.
void syncFolder(const QString &folder) {
  const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Removes the learner's own regular file at `path` unless a save still runs on it (it holds its
// lock): a leftover of a killed save.
void removeLeftover(const QString &path) {
  const QByteArray name = encoded(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened;
  struct stat named;
  if (::fstat(fd, &opened) == 0 && ownRegularFile(opened) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
      ::lstat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev &&
      named.st_ino == opened.st_ino)
    ::unlink(name.constData());
  ::close(fd);
}

}  // namespace

TSafeSaveFile::TSafeSaveFile(const QString &name, const QString &suffix)
    : m_name(name), m_suffix(suffix) {}

TSafeSaveFile::~TSafeSaveFile() { Discard(); }

void TSafeSaveFile::SetName(const QString &name, const QString &suffix) {
  Discard();
  m_name = name;
  m_suffix = suffix;
}

QString TSafeSaveFile::SaveTarget(const QString &name) {
  QString path = name;
  for (int depth = 0; depth < kMostLinks; ++depth) {
    struct stat st;
    if (::lstat(encoded(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode) ||
        st.st_uid != ::geteuid())
      return path;
    char target[4096];
    const ssize_t length = ::readlink(encoded(path).constData(), target, sizeof target);
    if (length <= 0 || size_t(length) >= sizeof target) return path;
    const QString linked = QFile::decodeName(QByteArray(target, length));
    path = QDir::cleanPath(QDir(QFileInfo(path).absolutePath()).absoluteFilePath(linked));
  }
  return name;  // a loop of links: the link itself is replaced
}

bool TSafeSaveFile::ReadTarget(const QString &name, QByteArray *bytes, QString *reason) {
  bytes->clear();
  const int fd =
      ::open(encoded(SaveTarget(name)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ELOOP)
    qWarning().noquote() << name << "is another user's link: it is not read";
  if (fd < 0 && (errno == ENOENT || errno == ELOOP)) return true;
  if (fd < 0) {
    *reason = systemReason();
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    *reason = S_ISDIR(st.st_mode) ? QStringLiteral("file to open is a directory")
                                  : QStringLiteral("not a regular file");
    return false;
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    *reason = file.errorString();
    return false;
  }
  *bytes = file.readAll();
  if (file.error() == QFileDevice::NoError) return true;
  *reason = file.errorString();
  bytes->clear();
  return false;
}

bool TSafeSaveFile::Open(ReadOnly readOnly) {
  Discard();
  m_error.clear();
  m_target = SaveTarget(m_name);
  struct stat old;
  const bool exists = ::lstat(encoded(m_target).constData(), &old) == 0;
  if (readOnly == ReadOnly::Refused && exists && S_ISREG(old.st_mode) &&
      ::faccessat(AT_FDCWD, encoded(m_target).constData(), W_OK, AT_EACCESS) != 0)
    return fail(QStringLiteral("Existing file %1 is not writable").arg(m_target));
  // Created private when it takes the old file's permissions, so no one else reads it before.
  const bool keepMode = exists && ownRegularFile(old);
  const QFileDevice::Permissions created =
      keepMode ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
               : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                     QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // NewOnly creates exclusively (O_EXCL), which never goes through a link at the name.
    m_file.setFileName(m_target + m_suffix + u'-' + randomTag());
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered, created)) {
      struct stat taken;
      if (::lstat(encoded(m_file.fileName()).constData(), &taken) == 0) continue;
      return fail(m_file.errorString());
    }
    struct stat mine;
    if (::fstat(m_file.handle(), &mine) != 0) {
      const QString reason = systemReason();
      m_file.close();
      ::unlink(encoded(m_file.fileName()).constData());
      return fail(reason);
    }
    m_device = mine.st_dev;
    m_inode = mine.st_ino;
    m_created = true;
    // Held while the save runs, so that a sweep for leftovers (another program's too) passes
    // over it; a killed save's lock goes with its process.
    ::flock(m_file.handle(), LOCK_EX | LOCK_NB);
    if (keepMode && ::fchmod(m_file.handle(), old.st_mode & 0777) != 0) return fail(systemReason());
    return true;
  }
  return fail(QStringLiteral("No free temporary name beside %1").arg(m_target));
}

bool TSafeSaveFile::Commit(const QString &name) {
  if (!m_file.isOpen()) return fail(m_error.isEmpty() ? QStringLiteral("Not open") : m_error);
  if (!m_file.flush()) return fail(m_file.errorString());
  if (::fsync(m_file.handle()) != 0) return fail(systemReason());
  // Someone who may write the folder could have put a link in our file's place meanwhile.
  if (!stillOurs())
    return fail(QStringLiteral("The temporary file %1 was replaced").arg(m_file.fileName()));
  const QString target = name.isEmpty() ? m_target : SaveTarget(name);
  if (std::rename(encoded(m_file.fileName()).constData(), encoded(target).constData()) != 0)
    return fail(systemReason());
  m_created = false;
  m_file.close();
  syncFolder(QFileInfo(target).absolutePath());
  return true;
}

void TSafeSaveFile::Discard() {
  m_file.close();
  // What stands at the name now may be someone else's; only our own file is removed.
  if (m_created && stillOurs()) ::unlink(encoded(m_file.fileName()).constData());
  m_created = false;
}

bool TSafeSaveFile::fail(const QString &reason) {
  m_error = reason;
  Discard();
  return false;
}

bool TSafeSaveFile::stillOurs() const {
  struct stat st;
  return ::lstat(encoded(m_file.fileName()).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
         st.st_dev == m_device && st.st_ino == m_inode;
}

void TSafeSaveFile::RemoveLeftovers(const QString &folder, const QString &suffix,
                                    const std::function<bool(const QString &)> &isName) {
  // The fixed name without a tag is what earlier versions of the program left.
  const QRegularExpression leftover(QStringLiteral("^(.+)") + QRegularExpression::escape(suffix) +
                                    QStringLiteral("(-[A-Za-z0-9]{%1})?$").arg(kTagLength));
  const QDir dir(folder);
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QString &entry : entries) {
    const QRegularExpressionMatch match = leftover.match(entry);
    if (match.hasMatch() && isName(match.captured(1))) removeLeftover(dir.filePath(entry));
  }
}

void TSafeSaveFile::RemoveLeftovers(const QString &name, const QString &suffix) {
  const QFileInfo target(SaveTarget(name));
  const QString fileName = target.fileName();
  RemoveLeftovers(target.absolutePath(), suffix,
                  [&fileName](const QString &candidate) { return candidate == fileName; });
}
