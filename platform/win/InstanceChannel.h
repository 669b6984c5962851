#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

// The message a second start of the program sends to the running one: a message
// number and a text (the media path). Runs over a local socket in the user's
// runtime folder, named from the settings folder and the user id, so only the
// same user with the same settings folder reaches it.
namespace InstanceChannel {

QString SocketPath(const QString &settingsFolder);

// Sends one message to the instance listening for `settingsFolder`; false when
// none listens. `onConnected` runs once the peer is found, before the message
// goes out. Waits at most `timeoutMs` for each step.
bool Send(const QString &settingsFolder, quint32 message, const QString &text,
          const std::function<void()> &onConnected = {}, int timeoutMs = 1000);

}  // namespace InstanceChannel

// Listens for messages of later starts. Emits received() on the main thread.
class TInstanceServer : public QObject {
  Q_OBJECT
 public:
  explicit TInstanceServer(QObject *parent = nullptr);
  // Takes over the socket for `settingsFolder`, removing one left by a crashed
  // run; false when it can't listen.
  bool Listen(const QString &settingsFolder);

 signals:
  void received(quint32 message, const QString &text);

 private:
  void acceptConnection();
  QLocalServer *server_;
};
