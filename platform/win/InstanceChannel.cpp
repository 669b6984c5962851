#include "platform/win/InstanceChannel.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// A frame is the message number, then the text as UTF-8 with its length.
constexpr quint32 kMaxTextBytes = 64 * 1024;

QByteArray frame(quint32 message, const QString &text) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  const QByteArray utf8 = text.toUtf8().left(kMaxTextBytes);
  out << message << static_cast<quint32>(utf8.size());
  out.writeRawData(utf8.constData(), static_cast<int>(utf8.size()));
  return bytes;
}

void readFrame(QLocalSocket *socket, TInstanceServer *server) {
  if (socket->bytesAvailable() < 8) return;
  QDataStream in(socket->peek(8));
  quint32 message = 0, length = 0;
  in >> message >> length;
  if (length > kMaxTextBytes) {
    socket->abort();
    return;
  }
  if (socket->bytesAvailable() < 8 + static_cast<qint64>(length)) return;
  socket->read(8);
  const QString text = QString::fromUtf8(socket->read(length));
  socket->disconnectFromServer();
  emit server->received(message, text);
}

}  // namespace

namespace InstanceChannel {

QString SocketPath(const QString &settingsFolder) {
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) runtime = QDir::tempPath();
  const QByteArray key = QDir::cleanPath(QDir(settingsFolder).absolutePath()).toUtf8();
  const QByteArray hash =
      QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
  return runtime + QString("/sonvera-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

bool Send(const QString &settingsFolder, quint32 message, const QString &text,
          const std::function<void()> &onConnected, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(SocketPath(settingsFolder));
  if (!socket.waitForConnected(timeoutMs)) return false;
  if (onConnected) onConnected();
  socket.write(frame(message, text));
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  socket.waitForDisconnected(timeoutMs);
  return true;
}

}  // namespace InstanceChannel

TInstanceServer::TInstanceServer(QObject *parent)
    : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &TInstanceServer::acceptConnection);
}

bool TInstanceServer::Listen(const QString &settingsFolder) {
  const QString path = InstanceChannel::SocketPath(settingsFolder);
  QLocalServer::removeServer(path);
  return server_->listen(path);
}

void TInstanceServer::acceptConnection() {
  while (QLocalSocket *socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [socket, this] { readFrame(socket, this); });
  }
}
