#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef SONVERA_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#if defined(__SANITIZE_THREAD__)
#include <cstdarg>

#include <dlfcn.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

// Under ThreadSanitizer (scripts/test-tsan): QProcess starts its child with
// vfork semantics, a clone sharing the parent's memory, in which the child runs
// the sanitizer's hooks on the parent's own records and leaves them wrong, so
// that every report after it is suspect. A plain fork, which the sanitizer
// knows, starts the child instead.
extern "C" int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...) {
  va_list rest;
  va_start(rest, arg);
  auto *parentTid = va_arg(rest, pid_t *);
  void *tls = va_arg(rest, void *);
  auto *childTid = va_arg(rest, pid_t *);
  va_end(rest);
  if ((flags & CLONE_VM) && (flags & CLONE_VFORK)) {
    const pid_t pid = fork();
    if (pid == 0) _exit(fn(arg));
    if (pid > 0 && (flags & CLONE_PIDFD)) *parentTid = int(syscall(SYS_pidfd_open, pid, 0));
    return pid;
  }
  using Clone = int (*)(int (*)(void *), void *, int, void *, ...);
  static const auto next = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
  return next(fn, stack, flags, arg, parentTid, tls, childTid);
}
#endif

// Every test program has learner folders of its own (settings, cache, data):
// no test reads what a run of the program left in the machine's home folder,
// and none leaves anything there.
class LearnerFolders {
 public:
  LearnerFolders() {
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
      qputenv(name, QDir(m_root.path()).filePath(QString::fromLatin1(name)).toUtf8());
  }

 private:
  QTemporaryDir m_root;
};

int main(int argc, char **argv) {
  const LearnerFolders learnerFolders;
  TestApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
