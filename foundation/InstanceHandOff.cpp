#include "foundation/InstanceHandOff.h"

#include "foundation/CommandLine.h"
#include "foundation/ProgramPaths.h"
#include "platform/win/InstanceChannel.h"

#include <QThread>

bool HandOffToOtherInstance() {
  const QString media = CmdLineMediaFile();
  if (media.isEmpty()) return false;
  // The receiver also takes the path from the message itself, so a second
  // start with another settings folder can't make it open a stale file.
  return InstanceChannel::Send(UserDir, kHandOffMessage, media, [] {
    QString written;
    TransferCmdFile(true, written);
    QThread::msleep(50);
  });
}

TInstanceServer *StartHandOffListener(QObject *parent) {
  auto *server = new TInstanceServer(parent);
  if (server->Listen(UserDir)) return server;
  delete server;
  return nullptr;
}
