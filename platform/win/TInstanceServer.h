#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Receives the messages of later starts on the channel of a settings folder
// (InstanceChannel). Only the instance that holds the channel's lock
// (TInstanceLock) listens. Connections of other users are dropped unread.
class TInstanceServer : public QObject {
  Q_OBJECT
 public:
  explicit TInstanceServer(QObject *parent = nullptr);

  // Listens on the channel's socket. A socket file left there is removed only
  // when nothing answers on it (a crashed run); false when something answers
  // or the socket can't be made.
  bool Listen(const QString &settingsFolder);

 signals:
  // On the main thread, after the sender got its receipt.
  void received(quint32 message, const QString &text);

 private:
  void acceptConnection();
  void readFrame(QLocalSocket *socket);

  QLocalServer *server_;
};
