/*
 * Defines unlink and rename in the program itself, so that a process can kill itself at a chosen
 * file operation, and runs such a process as a child. The wrappers forward to the real functions
 * and compare the path with the ending that Arm stored; until Arm is called they only forward.
 */
#include "support/KillPoint.h"

#include "support/ChildWait.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace {

struct Armed {
  bool on = false;
  KillPoint::At at = KillPoint::At::AfterUnlink;
  QByteArray nameEnd;
};

Armed &armed() {
  static Armed a;
  return a;
}

void killIf(KillPoint::At at, const char *path) {
  const Armed &a = armed();
  if (a.on && a.at == at && path && QByteArray(path).endsWith(a.nameEnd)) KillPoint::Now();
}

template <typename F>
F real(const char *name) {
  // RTLD_NEXT looks past this program's own definition; a plain lookup could return the wrapper,
  // which would then call itself without end.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int unlink(const char *path) noexcept {
  static const auto next = real<int (*)(const char *)>("unlink");
  const int result = next(path);
  if (result == 0) killIf(KillPoint::At::AfterUnlink, path);
  return result;
}

extern "C" int rename(const char *from, const char *to) noexcept {
  static const auto next = real<int (*)(const char *, const char *)>("rename");
  killIf(KillPoint::At::BeforeRename, to);
  return next(from, to);
}

namespace KillPoint {

void Arm(At at, const QString &nameEnd) { armed() = {true, at, QFile::encodeName(nameEnd)}; }

void Now() {
  // SIGKILL leaves no chance to flush, so buffered output must go out first or the parent would
  // not read it.
  std::fflush(nullptr);
  ::raise(SIGKILL);
  ::_exit(137);
}

ChildEnd RunChild(const QString &test, const QProcessEnvironment &env) {
  QProcess child;
  QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
  all.insert(env);
  child.setProcessEnvironment(all);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + test});
  ChildEnd end;
  if (!WaitForChild(child)) {
    end.Output = "the child did not start, or hung";
    return end;
  }
  end.Killed = child.exitStatus() == QProcess::CrashExit;
  end.ExitCode = child.exitCode();
  end.Output = QString::fromLocal8Bit(child.readAll());
  return end;
}

}  // namespace KillPoint
