#include "platform/win/InstanceChannel.h"

#include "platform/win/HandOffFrame.h"
#include "platform/win/ProcessWork.h"
#include "platform/win/TInstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

struct OwnFd {
  explicit OwnFd(int f) : fd(f) {}
  ~OwnFd() {
    if (fd >= 0) ::close(fd);
  }
  OwnFd(const OwnFd &) = delete;
  OwnFd &operator=(const OwnFd &) = delete;
  int fd;
};

// A blocking connect bounded by the send timeout: while the owner's queue is
// full the kernel lets the start sleep until the owner takes a connection or
// the time is up (a non-blocking connect would be retried at once, burning a
// processor per waiting start). -1 when no connection came of it.
int connectWithin(const QString &path, int ms) {
  const QByteArray name = QFile::encodeName(path);
  sockaddr_un address{};
  if (name.size() >= qsizetype(sizeof address.sun_path)) return -1;
  address.sun_family = AF_UNIX;
  memcpy(address.sun_path, name.constData(), size_t(name.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const timeval limit{ms / 1000, (ms % 1000) * 1000};
  if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0 &&
      ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
    return fd;
  ::close(fd);
  return -1;
}

bool sendAll(int fd, const QByteArray &bytes) {
  for (qsizetype sent = 0; sent < bytes.size();) {
    const ssize_t n =
        ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += n;
  }
  return true;
}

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
  const ProcessWork::Sample work =
      ProcessWork::SampleOf(TInstanceLock::HolderPid(LockPath(settingsFolder)));
  sample.cpuTicks = work.cpuTicks;
  sample.runnable = work.runnable;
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
  // With the owner's queue full the connect can't finish: the caller tries
  // again with a new socket (one attempt never recovers).
  const OwnFd socket(connectWithin(path, kSliceMs));
  if (socket.fd < 0 || !PeerIsSameUser(socket.fd)) return false;
  if (onConnected) onConnected();
  if (!sendAll(socket.fd, HandOffFrame::Encode(message, text))) return false;
  // A busy owner reads the frame late; its receipt says the text arrived. The
  // connection is kept meanwhile: a second one would hand the file over twice.
  for (;;) {
    pollfd ready{socket.fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, kSliceMs);
    if (polled < 0 && errno != EINTR) return false;
    if (polled > 0) {
      char receipt = 0;
      return ::recv(socket.fd, &receipt, 1, 0) == 1 && receipt == HandOffFrame::kReceipt;
    }
    if (!keepWaiting()) return false;
  }
}

}  // namespace InstanceChannel
