#include "platform/win/InstanceChannel.h"

#include "platform/win/HandOffFrame.h"
#include "platform/win/TInstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString withSlash(const QString &folder) { return folder.endsWith('/') ? folder : folder + '/'; }

// Another account must not be able to put its own socket or lock in our place.
bool isPrivateFolder(const struct stat &st) {
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool runtimeFolderUsable(const QByteArray &folder) {
  struct stat st {};
  return !folder.isEmpty() && ::stat(folder.constData(), &st) == 0 && isPrivateFolder(st);
}

// "handoff/" in the settings folder: made 0700; ours but looser is closed again;
// a symbolic link or another account's folder is never used.
bool ownFolderUsable(const QString &folder) {
  // Without the trailing slash, which would make lstat follow a link.
  const QByteArray name = QFile::encodeName(QDir::cleanPath(folder));
  ::mkdir(name.constData(), 0700);
  struct stat st {};
  if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
    return false;
  if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0) return false;
  return true;
}

constexpr int kSliceMs = 100;

}  // namespace

namespace InstanceChannel {

QString SocketFolder(const QString &settingsFolder) {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtimeFolderUsable(runtime)) return withSlash(QFile::decodeName(runtime));
  const QString own = withSlash(settingsFolder) + "handoff/";
  return ownFolderUsable(own) ? own : QString();
}

QString SocketPath(const QString &settingsFolder) {
  const QString folder = SocketFolder(settingsFolder);
  if (folder.isEmpty()) return {};
  const QByteArray key = QDir::cleanPath(QDir(settingsFolder).absolutePath()).toUtf8();
  const QByteArray hash =
      QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
  return folder + QString("sonvera-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

QString LockPath(const QString &settingsFolder) {
  const QString socket = SocketPath(settingsFolder);
  return socket.isEmpty() ? QString() : socket + ".lock";
}

bool PeerIsSameUser(qintptr fd) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  return fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         size == sizeof peer && peer.uid == getuid();
}

OwnerSample SampleOwner(const QString &settingsFolder) {
  OwnerSample sample;
  const QString socket = SocketPath(settingsFolder);
  struct stat st {};
  if (!socket.isEmpty() && ::stat(QFile::encodeName(socket).constData(), &st) == 0)
    sample.answerMark = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  const qint64 pid = TInstanceLock::HolderPid(LockPath(settingsFolder));
  if (pid <= 0) return sample;
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return sample;
  // After the name in parentheses (which may hold blanks): state, then fields
  // 4 to 13, then utime and stime.
  const QByteArray line = stat.readAll();
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return sample;
  sample.cpuTicks = fields[11].toLongLong() + fields[12].toLongLong();
  sample.runnable = fields[0] == "R" || fields[0] == "D";
  return sample;
}

void MarkAnswered(const QString &socketPath) {
  // The socket file's modification time is the mark: waiting starts read it without
  // connecting. Failing to set it only shortens their patience.
  ::utimensat(AT_FDCWD, QFile::encodeName(socketPath).constData(), nullptr, 0);
}

bool Send(const QString &settingsFolder, quint32 message, const QString &text,
          const std::function<void()> &onConnected, const std::function<bool()> &keepWaiting) {
  const QString path = SocketPath(settingsFolder);
  if (path.isEmpty()) return false;
  QLocalSocket socket;
  socket.connectToServer(path);
  // With the owner's queue full the connect can't finish: the caller tries
  // again with a new socket (one attempt never recovers).
  if (!socket.waitForConnected(kSliceMs)) return false;
  if (!PeerIsSameUser(socket.socketDescriptor())) return false;
  if (onConnected) onConnected();
  socket.write(HandOffFrame::Encode(message, text));
  // A busy owner reads the frame late; its receipt says the text arrived. The
  // connection is kept meanwhile: a second one would hand the file over twice.
  while (socket.bytesAvailable() < 1 && !socket.waitForReadyRead(kSliceMs))
    if (socket.state() != QLocalSocket::ConnectedState || !keepWaiting()) return false;
  char receipt = 0;
  return socket.getChar(&receipt) && receipt == HandOffFrame::kReceipt;
}

}  // namespace InstanceChannel
