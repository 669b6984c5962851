#pragma once

#include "platform/filters/SystemFilters.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Sets an environment variable while it lives.
struct EnvGuard {
  const char *name;
  QByteArray old;
  bool had;
  EnvGuard(const char *n, const QByteArray &value)
      : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n)) {
    qputenv(name, value);
  }
  ~EnvGuard() {
    if (had) {
      qputenv(name, old);
    } else {
      qunsetenv(name);
    }
  }
  EnvGuard(const EnvGuard &) = delete;
  EnvGuard &operator=(const EnvGuard &) = delete;
};

// SDL's disk driver as the microphone: it records the raw PCM of a file (in
// the device's format) and plays into another.
struct DiskMicrophone {
  QTemporaryDir dir;
  QByteArray heard;
  EnvGuard driver{"SDL_AUDIODRIVER", "disk"};
  std::unique_ptr<EnvGuard> input, output;

  explicit DiskMicrophone(const QByteArray &pcm) : heard(pcm) {
    QFile in(dir.filePath("voice.raw"));
    if (in.open(QIODevice::WriteOnly)) in.write(pcm);
    input = std::make_unique<EnvGuard>("SDL_DISKAUDIOFILEIN", in.fileName().toLocal8Bit());
    output =
        std::make_unique<EnvGuard>("SDL_DISKAUDIOFILE", dir.filePath("played.raw").toLocal8Bit());
    RegisterSystemFilters();
  }
};
