#include "platform/win/TInstanceServer.h"

#include "platform/win/HandOffFrame.h"
#include "platform/win/InstanceChannel.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

constexpr int kProbeMs = 500;

bool somethingAnswers(const QString &path) {
  QLocalSocket probe;
  probe.connectToServer(path);
  return probe.waitForConnected(kProbeMs);
}

}  // namespace

TInstanceServer::TInstanceServer(QObject *parent)
    : QObject(parent), server_(new QLocalServer(this)) {
  connect(server_, &QLocalServer::newConnection, this, &TInstanceServer::acceptConnection);
}

bool TInstanceServer::Listen(const QString &settingsFolder) {
  const QString path = InstanceChannel::SocketPath(settingsFolder);
  if (path.isEmpty()) return false;
  // The socket's folder is closed to others, so the socket needs no modes of its own.
  if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
    if (somethingAnswers(path)) return false;
    QLocalServer::removeServer(path);
  }
  return server_->listen(path);
}

void TInstanceServer::acceptConnection() {
  while (QLocalSocket *socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!InstanceChannel::PeerIsSameUser(socket->socketDescriptor())) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrame(socket); });
    if (socket->bytesAvailable() > 0) readFrame(socket);
  }
}

void TInstanceServer::readFrame(QLocalSocket *socket) {
  quint32 message = 0;
  QString text;
  qsizetype used = 0;
  switch (HandOffFrame::Parse(socket->peek(socket->bytesAvailable()), message, text, used)) {
    case HandOffFrame::State::Incomplete:
      return;
    case HandOffFrame::State::Bad:
      socket->abort();
      return;
    case HandOffFrame::State::Complete:
      break;
  }
  socket->read(used);
  disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
  // The receipt goes out before the message is handled: a handler may run a
  // modal dialog, and the sender must not take that for a hung owner. A sender
  // that gave up waiting is gone and has said so: its message is dropped.
  const bool delivered = socket->putChar(HandOffFrame::kReceipt) && socket->flush();
  socket->disconnectFromServer();
  if (!delivered) return;
  InstanceChannel::MarkAnswered(server_->fullServerName());
  emit received(message, text);
}

#include "moc_TInstanceServer.cpp"
