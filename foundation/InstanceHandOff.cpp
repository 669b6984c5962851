/*
 * Decides whether a start of the program goes on by itself or passes its media file to the running
 * instance. A process-wide lock marks the owner: a start that can't claim it sends its path, and
 * tries again until the message is taken, the lock falls free or the wait gives up.
 * StartHandOffListener works only for the lock's holder, so a hand-off attempt has to come before
 * it.
 */
#include "foundation/InstanceHandOff.h"

#include "foundation/CommandLine.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/THandOffWait.h"
#include "platform/win/InstanceChannel.h"
#include "platform/win/TInstanceLock.h"
#include "platform/win/TInstanceServer.h"

#include <QDebug>
#include <QDir>
#include <QThread>

namespace {

constexpr int kRetryMs = 20;

// Made on first use and kept until the process ends, so a claim won in TryHandOff still holds when
// StartHandOffListener checks it.
TInstanceLock &ownership() {
  static TInstanceLock lock;
  return lock;
}

bool claimOwnership(const QString &lockPath) { return ownership().TryClaim(lockPath); }

// The owner takes the path from the message and says when it has it: the
// start waits for that receipt, not for a clock.
void writeTransferFile() {
  QString written;
  TransferCmdFile(true, written);
}

}  // namespace

THandOffResult HandOffToOtherInstance(int waitMs, int answerWaitMs) {
  const THandOffResult result = TryHandOff(waitMs, answerWaitMs);
  if (result == THandOffResult::NoAnswer) ReportNoAnswer();
  return result;
}

THandOffResult TryHandOff(int waitMs, int answerWaitMs) {
  return TryHandOff(waitMs, answerWaitMs, [] { return InstanceChannel::SampleOwner(UserDir); });
}

THandOffResult TryHandOff(int waitMs, int answerWaitMs, const THandOffWait::Sampler &sampleOwner) {
  const QString lockPath = InstanceChannel::LockPath(UserDir);
  if (lockPath.isEmpty()) {
    qWarning().noquote() << "hand-off: no private folder for the channel of" << UserDir;
    return THandOffResult::RunHere;
  }
  if (claimOwnership(lockPath)) return THandOffResult::RunHere;
  const QString media = CmdLineMediaFile();
  if (media.isEmpty()) return THandOffResult::RunHere;
  // The receiver also takes the path from the message itself, so a second
  // start with another settings folder can't make it open a stale file.
  THandOffWait wait(waitMs, answerWaitMs, sampleOwner);
  // The sending and the loop below share one wait, so a retry goes on with it rather than starting
  // a new one.
  const auto keepWaiting = [&wait] { return wait.KeepWaiting(); };
  for (;;) {
    if (InstanceChannel::Send(UserDir, kHandOffMessage, media, writeTransferFile, keepWaiting))
      return THandOffResult::HandedOver;
    if (claimOwnership(lockPath)) return THandOffResult::RunHere;  // the owner ended meanwhile
    if (!wait.KeepWaiting()) break;
    QThread::msleep(kRetryMs);
  }
  return THandOffResult::NoAnswer;
}

std::optional<THandOffResult> HandOffFromArguments(const QByteArrayList &arguments) {
  for (const QByteArray &argument : arguments)
    if (argument.startsWith('-')) return std::nullopt;
  // Checked before the conversion below, because fromUtf8 replaces bad bytes without an error and
  // the path would then name another file.
  if (!InvalidUtf8ArgumentMessage(arguments).isEmpty()) return std::nullopt;
  QStringList texts;
  for (const QByteArray &argument : arguments) texts << QString::fromUtf8(argument);
  SetProcessCommandLine(ParseCommandLine(texts, QDir::currentPath()));
  // SetProgramPathNames fills in the UserDir that TryHandOff uses, so it has to succeed first.
  if (CmdLineMediaFile().isEmpty() || !SetProgramPathNames()) return std::nullopt;
  return TryHandOff();
}

void ReportNoAnswer() {
  const QString message =
      "Sonvera is running but does not answer; the file was not opened:\n" + CmdLineMediaFile();
  qWarning().noquote() << message;
  QzMessageBox(message);
}

TInstanceServer *StartHandOffListener(QObject *parent) {
  if (!ownership().IsHeld()) return nullptr;
  auto *server = new TInstanceServer(parent);
  if (server->Listen(UserDir)) return server;
  // The server is gone before the lock is released, so no other start can become the owner while
  // it still exists.
  delete server;
  ownership().Release();
  return nullptr;
}
