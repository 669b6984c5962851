#pragma once

#include <QByteArray>

// Sets an environment variable while it lives, then puts back what was there.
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
