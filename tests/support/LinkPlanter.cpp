/*
 * Defines open, open64, fsync and fdatasync in the program itself; each first gives the planter a
 * chance to act and then forwards to the real function. Arm fills one shared record, the wrappers
 * check paths against it, and a link that was made is noted there for Planted. A mutex guards the
 * record, as any thread may open or sync files.
 */
#include "support/LinkPlanter.h"

#include <QFile>

#include <cstdarg>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Armed {
  bool on = false;
  LinkPlanter::When when = LinkPlanter::When::BeforeCreate;
  std::string folder;
  std::function<bool(const QString &)> isTemporary;
  std::string canary;
  QString planted;
};

// Not recursive: isTemporary runs with it held, so it must not call Arm, Disarm or Planted, nor
// create or sync files.
std::mutex &lock() {
  static std::mutex m;
  return m;
}

Armed &armed() {
  static Armed a;
  return a;
}

template <typename F>
F real(const char *name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Whether `path` is a temporary name in the watched folder, at the moment asked for.
bool isTarget(LinkPlanter::When when, const std::string &path) {
  const Armed &a = armed();
  // A noted link ends the watch until the next Arm. With the folder "/a/b/", "/a/b/x.tmp" yields
  // the name "x.tmp", while "/a/b/" itself and "/a/b/c/x.tmp" are turned down.
  if (!a.on || a.when != when || !a.planted.isEmpty() || path.size() <= a.folder.size() ||
      path.compare(0, a.folder.size(), a.folder) != 0)
    return false;
  const std::string name = path.substr(a.folder.size());
  return name.find('/') == std::string::npos && a.isTemporary(QFile::decodeName(name.c_str()));
}

void plant(const std::string &path) {
  Armed &a = armed();
  // Noted only on success, so a failed attempt leaves the planter armed.
  if (::symlink(a.canary.c_str(), path.c_str()) == 0) a.planted = QFile::decodeName(path.c_str());
}

void beforeCreate(const char *path, int flags) {
  if (!path || !(flags & O_CREAT)) return;
  std::lock_guard guard(lock());
  struct stat st;
  // lstat does not follow links, so a dangling link also counts as a name already taken.
  if (isTarget(LinkPlanter::When::BeforeCreate, path) && ::lstat(path, &st) != 0) plant(path);
}

void whileSyncing(int fd) {
  std::lock_guard guard(lock());
  if (!armed().on) return;
  char path[4096];
  // fsync gets no path, so it is read from /proc. readlink adds no terminating zero; the length
  // gives the end.
  const ssize_t length =
      ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  if (length <= 0) return;
  const std::string file(path, size_t(length));
  if (!isTarget(LinkPlanter::When::WhileSyncing, file)) return;
  ::unlink(file.c_str());
  plant(file);
}

int modeOf(int flags, va_list args) {
  // The mode argument is there only with these flags, and reading it otherwise is undefined.
  // O_TMPFILE shares a bit with O_DIRECTORY, hence the comparison of the whole mask.
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, int) : 0;
}

}  // namespace

extern "C" int open(const char *path, int flags, ...) {
  static const auto next = real<int (*)(const char *, int, ...)>("open");
  va_list args;
  va_start(args, flags);
  const int mode = modeOf(flags, args);
  va_end(args);
  beforeCreate(path, flags);
  return next(path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...) {
  static const auto next = real<int (*)(const char *, int, ...)>("open64");
  va_list args;
  va_start(args, flags);
  const int mode = modeOf(flags, args);
  va_end(args);
  beforeCreate(path, flags);
  return next(path, flags, mode);
}

extern "C" int fsync(int fd) {
  static const auto next = real<int (*)(int)>("fsync");
  whileSyncing(fd);
  return next(fd);
}

extern "C" int fdatasync(int fd) {
  static const auto next = real<int (*)(int)>("fdatasync");
  whileSyncing(fd);
  return next(fd);
}

namespace LinkPlanter {

void Arm(When when, const QString &folder, std::function<bool(const QString &name)> isTemporary,
         const QString &canary) {
  std::lock_guard guard(lock());
  Armed &a = armed();
  a.on = true;
  a.when = when;
  a.folder = QFile::encodeName(folder).toStdString();
  a.isTemporary = std::move(isTemporary);
  a.canary = QFile::encodeName(canary).toStdString();
  a.planted.clear();
}

void Disarm() {
  std::lock_guard guard(lock());
  // The planted name stays, so Planted still answers after this.
  armed().on = false;
}

QString Planted() {
  std::lock_guard guard(lock());
  return armed().planted;
}

}  // namespace LinkPlanter
