#include "foundation/FileUtils.h"
#include "foundation/InstanceHandOff.h"

#include <QByteArrayList>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

// The program file the system starts. A start that only hands its lesson to
// the running program does that with Qt Core alone: the window system, the
// media and audio libraries and their start-up cost come only with the window
// program, which takes this process's place (same process id, same
// arguments) for every other start.
int main(int argc, char *argv[]) {
  const std::optional<THandOffResult> handOff =
      HandOffFromArguments(QByteArrayList(argv + 1, argv + argc));
  if (handOff == THandOffResult::HandedOver) return 0;
  if (handOff == THandOffResult::NoAnswer) setenv(kLauncherHandOffVariable, kLauncherNoAnswer, 1);
  const QString self = ProgramFileName();
  setenv(kLauncherFileVariable, self.toLocal8Bit().constData(), 1);
  const QByteArray window =
      (QFileInfo(self).absolutePath() + QStringLiteral("/sonvera-window")).toLocal8Bit();
  // The ownership claimed by the hand-off step goes with this image (its lock
  // is closed on exec); the window program claims it again at once.
  execv(window.constData(), argv);
  std::fprintf(stderr, "can't start %s: %s\n", window.constData(), std::strerror(errno));
  return 1;
}
