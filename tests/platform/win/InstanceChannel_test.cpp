/*
 * Tests how a second start of the program hands its message to the running one over a Unix socket.
 * HandOffFrame packs the message, TInstanceLock allows one owner, and InstanceChannel picks the
 * folder for the socket and sends to it, while TInstanceServer listens there and answers with a
 * receipt. The folder depends on XDG_RUNTIME_DIR, so the tests that use it set it through
 * RuntimeDirGuard. Sending blocks and the server needs its event loop, so senders run in another
 * thread or process. Cases that act as another account need root and are passed over without it.
 */
#include "platform/win/InstanceChannel.h"

#include "platform/win/HandOffFrame.h"
#include "platform/win/TInstanceLock.h"
#include "platform/win/TInstanceServer.h"
#include "support/EventPump.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kOtherUser = 65534;  // "nobody"

bool isRoot() { return geteuid() == 0; }

QByteArray local(const QString &path) { return QFile::encodeName(path); }

sockaddr_un unixAddress(const QString &path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The copy is cut to fit sun_path and ends in a zero byte in any case.
  qstrncpy(addr.sun_path, local(path).constData(), sizeof addr.sun_path);
  return addr;
}

// Sets XDG_RUNTIME_DIR for one test and puts the old value back.
class RuntimeDirGuard {
 public:
  // qgetenv gives an empty value both for an unset variable and for an empty one, so whether it
  // was set is kept apart. The destructor also runs when an ASSERT leaves the test early.
  RuntimeDirGuard() : had_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    old_ = qgetenv("XDG_RUNTIME_DIR");
  }
  ~RuntimeDirGuard() {
    if (had_)
      qputenv("XDG_RUNTIME_DIR", old_);
    else
      qunsetenv("XDG_RUNTIME_DIR");
  }
  void set(const QString &folder) {
    if (folder.isEmpty())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", local(folder));
  }

 private:
  bool had_;
  QByteArray old_;
};

TEST(HandOffFrame, FramesReadBackWhole) {
  const QString texts[] = {"", "/media/課文 一.mp3", "a \"quoted\"\nname", QString(4000, 'n')};
  for (const QString &text : texts) {
    SCOPED_TRACE(text.left(20).toStdString());
    const QByteArray frame = HandOffFrame::Encode(1224, text);
    quint32 message = 0;
    QString read;
    qsizetype used = 0;
    // The bytes behind the frame must stay unread: used has to end where the frame does, so that
    // the next one can start there.
    ASSERT_EQ(HandOffFrame::Parse(frame + "next", message, read, used),
              HandOffFrame::State::Complete);
    EXPECT_EQ(message, 1224u);
    EXPECT_EQ(read, text);
    EXPECT_EQ(used, frame.size());
    // Nothing at all, a few bytes, and all but the last byte. Each must ask for more and not count
    // as bad. A cut that isn't shorter than the frame is passed over.
    for (qsizetype cut : {qsizetype(0), qsizetype(7), frame.size() - 1}) {
      if (cut < 0 || cut >= frame.size()) continue;
      EXPECT_EQ(HandOffFrame::Parse(frame.left(cut), message, read, used),
                HandOffFrame::State::Incomplete);
    }
  }
  QByteArray tooLong = HandOffFrame::Encode(1224, "x");
  tooLong[4] = '\x7f';  // a length far past the limit: dropped before any wait for it
  quint32 message = 0;
  QString read;
  qsizetype used = 0;
  EXPECT_EQ(HandOffFrame::Parse(tooLong, message, read, used), HandOffFrame::State::Bad);
}

TEST(InstanceLock, OneHolderAtATime) {
  QTemporaryDir dir;
  const QString path = dir.filePath("owner.lock");
  TInstanceLock first, second;
  EXPECT_EQ(TInstanceLock::HolderPid(path), 0);
  ASSERT_TRUE(first.TryClaim(path));
  // The holder is this very process, and the second object is still refused below. The lock
  // belongs to the object that claimed it, not to the process.
  EXPECT_EQ(TInstanceLock::HolderPid(path), qint64(getpid()));
  // Claiming again what one already holds succeeds.
  EXPECT_TRUE(first.TryClaim(path));
  EXPECT_FALSE(second.TryClaim(path));
  first.Release();
  EXPECT_TRUE(second.TryClaim(path));
  EXPECT_TRUE(second.TryClaim(dir.filePath("other.lock")));  // gives up the first file
  // Succeeds only if the second object really let go of the first file when it took the other.
  EXPECT_TRUE(first.TryClaim(path));
}

// The socket and the lock live only where no other account can put its own.
TEST(InstanceChannel, SocketFolderIsTheUsersOwnAndClosed) {
  // The first three members set up a case and the flags say what must come out: the runtime
  // folder, the own handoff folder or, with both false, none.
  struct Row {
    const char *name;
    std::function<QString(const QString &root)> runtime;  // XDG_RUNTIME_DIR, "" unset
    std::function<void(const QString &handoff)> prepare;  // the settings folder's "handoff/"
    bool runtimeUsed;
    bool ownUsed;  // else no folder at all
    bool needsRoot;
  };
  // mkpath is subject to the umask, so the mode is set by a chmod of its own.
  auto folder = [](const char *name, mode_t mode) {
    return [name, mode](const QString &root) {
      const QString path = root + '/' + name;
      QDir().mkpath(path);
      ::chmod(local(path).constData(), mode);
      return path;
    };
  };
  auto nothing = [](const QString &) {};
  auto unset = [](const QString &) { return QString(); };
  // A runtime folder counts only if it is the user's and nobody else may write to it. 0755 passes,
  // while 0770, 0777 and even the sticky 01777 lead to the own folder. An own folder left open is
  // closed, but a link in its place or one owned by another account gives no folder at all.
  const Row rows[] = {
      {"runtime 0700", folder("rt", 0700), nothing, true, false, false},
      {"runtime 0755", folder("rt", 0755), nothing, true, false, false},
      {"runtime writable by all", folder("rt", 0777), nothing, false, true, false},
      {"runtime sticky and open", folder("rt", 01777), nothing, false, true, false},
      {"runtime writable by group", folder("rt", 0770), nothing, false, true, false},
      {"runtime missing", [](const QString &root) { return root + "/none"; }, nothing, false, true,
       false},
      {"runtime unset", unset, nothing, false, true, false},
      {"own folder left open is closed", unset,
       [](const QString &handoff) {
         QDir().mkpath(handoff);
         ::chmod(local(handoff).constData(), 0777);
       },
       false, true, false},
      {"own folder as a link", unset,
       [](const QString &handoff) {
         // cleanPath takes off the slash at the end, so the link gets the folder's own name and
         // the target stands beside it.
         const QString target = QDir::cleanPath(handoff) + "-target";
         QDir().mkpath(target);
         QFile::link(target, QDir::cleanPath(handoff));
       },
       false, false, false},
      {"runtime of another account",
       [](const QString &root) {
         const QString path = root + "/rt";
         QDir().mkpath(path);
         ::chmod(local(path).constData(), 0700);
         // Should this fail, the variable is left unset, and the own folder is expected just the
         // same.
         if (::chown(local(path).constData(), kOtherUser, kOtherUser) != 0) return QString();
         return path;
       },
       nothing, false, true, true},
      {"own folder made first by another account", unset,
       [](const QString &handoff) {
         QDir().mkpath(handoff);
         ::chmod(local(handoff).constData(), 0777);
         if (::chown(local(handoff).constData(), kOtherUser, kOtherUser) != 0) return;
       },
       false, false, true},
  };
  RuntimeDirGuard guard;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    if (row.needsRoot && !isRoot()) continue;
    // A new root for each row, so no folder, link or mode is carried over.
    QTemporaryDir root;
    const QString settings = root.filePath("settings/289_0/");
    QDir().mkpath(settings);
    const QString runtime = row.runtime(root.path());
    guard.set(runtime);
    // Must come before SocketFolder, which creates the own folder if it is missing and corrects
    // its mode.
    row.prepare(settings + "handoff/");
    const QString chosen = InstanceChannel::SocketFolder(settings);
    if (row.runtimeUsed) {
      EXPECT_EQ(chosen, runtime + '/');
    } else if (row.ownUsed) {
      EXPECT_EQ(chosen, settings + "handoff/");
      struct stat st {};
      // lstat looks at the name itself, so a link here would show its own mode and not that of its
      // target.
      ASSERT_EQ(::lstat(local(chosen).constData(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
      EXPECT_EQ(st.st_uid, getuid());
    } else {
      EXPECT_TRUE(chosen.isEmpty()) << chosen.toStdString();
      // Without a folder there is no path either, and so no other place to fall back on.
      EXPECT_TRUE(InstanceChannel::SocketPath(settings).isEmpty());
    }
  }
}

// The order of the members matters: settings is built from root, and the server is destroyed
// before the guard puts the variable back and before root is deleted.
class InstanceServerTest : public ::testing::Test {
 protected:
  QTemporaryDir root;
  QString settings = root.filePath("settings/289_0/");
  RuntimeDirGuard guard;
  TInstanceServer server;
  QStringList received;

  void SetUp() override {
    QDir().mkpath(settings);
    // With the variable unset, the socket lies in the handoff folder under settings.
    guard.set({});
    collect();
  }
  void collect() {
    QObject::connect(&server, &TInstanceServer::received,
                     [this](quint32, const QString &text) { received << text; });
  }
  bool send(const QString &text, int ms = 5000) {
    // Send asks the callback whether to go on waiting, so the deadline bounds a server that never
    // answers.
    const QDeadlineTimer deadline(ms);
    return InstanceChannel::Send(settings, 1224, text, {},
                                 [&deadline] { return !deadline.hasExpired(); });
  }
  // Sends from another thread while this one runs the server's event loop.
  bool sendWhilePumping(const QString &text) {
    // Written by the sender's thread and read only after join, so it needs no lock. The list of
    // received texts is touched by this thread alone.
    bool sent = false;
    std::thread sender([&] { sent = send(text); });
    PumpUntil([&] { return !received.isEmpty(); }, 10000);
    sender.join();
    return sent;
  }
};

// A message of a start of the same user arrives whole and is confirmed.
// Waiting starts see that the owner answered one.
TEST_F(InstanceServerTest, SameUserMessageArrivesWithReceipt) {
  ASSERT_TRUE(server.Listen(settings));
  const QString socket = InstanceChannel::SocketPath(settings);
  const timespec epoch[2] = {{0, 0}, {0, 0}};  // as if it had never answered
  // With the old time on the socket file, an answer in the same clock tick as Listen still changes
  // the mark.
  ASSERT_EQ(::utimensat(AT_FDCWD, local(socket).constData(), epoch, 0), 0);
  const qint64 before = InstanceChannel::SampleOwner(settings).answerMark;
  EXPECT_TRUE(sendWhilePumping("/media/課文.mp3"));
  EXPECT_EQ(received, QStringList{"/media/課文.mp3"});
  EXPECT_NE(InstanceChannel::SampleOwner(settings).answerMark, before);
}

// Nobody listens: a send fails at once, without waiting for an answer.
TEST_F(InstanceServerTest, SendWithoutListenerFails) {
  int asked = 0;
  // The limit of 100 ends the test even if Send did start to wait. The counter then shows that it
  // asked.
  EXPECT_FALSE(InstanceChannel::Send(settings, 1224, "/media/a.mp3", {},
                                     [&asked] { return ++asked < 100; }));
  EXPECT_EQ(asked, 0) << "waited for an answer nobody can give";
}

// A socket left by a crash is replaced; a live one is never taken away.
TEST_F(InstanceServerTest, StaleSocketReplacedLiveOneKept) {
  // The bind below needs the handoff folder, which asking for the path creates.
  const QString path = InstanceChannel::SocketPath(settings);
  {
    // Bound but never put to listen, and close doesn't remove the file.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un addr = unixAddress(path);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
    ::close(fd);  // the file stays, nothing answers: a crashed owner's
  }
  ASSERT_TRUE(server.Listen(settings));

  // Listen must see that somebody answers and give up. The message sent afterwards proves that the
  // first server's socket is still in place.
  TInstanceServer intruder;
  EXPECT_FALSE(intruder.Listen(settings));
  EXPECT_TRUE(sendWhilePumping("/media/b.mp3"));
  EXPECT_EQ(received, QStringList{"/media/b.mp3"});
}

// Another account that reaches the socket gets no receipt and hands nothing in.
TEST_F(InstanceServerTest, OtherUsersAreDroppedUnread) {
  if (!isRoot()) GTEST_SKIP() << "acting as another account needs root";
  // A runtime folder other accounts may enter, and a socket they may open.
  const QString runtime = root.filePath("rt");
  QDir().mkpath(runtime);
  // A temporary folder is closed to others, who need the right to pass through it. 0755 is still
  // accepted as a runtime folder, since only the owner may write.
  ASSERT_EQ(::chmod(local(root.path()).constData(), 0755), 0);
  ASSERT_EQ(::chmod(local(runtime).constData(), 0755), 0);
  guard.set(runtime);
  ASSERT_TRUE(server.Listen(settings));
  const QString path = InstanceChannel::SocketPath(settings);
  // Connecting needs write permission on the socket. With it granted, only the server's own look
  // at who is calling can turn the other account away.
  ASSERT_EQ(::chmod(local(path).constData(), 0777), 0);

  // Frame and address are made before the fork, so the child has no memory to allocate.
  const QByteArray frame = HandOffFrame::Encode(1224, "/media/secret.mp3");
  const sockaddr_un addr = unixAddress(path);
  // A process of its own, because the account is changed for good. The group goes first: after
  // setuid the right to change it would be lost.
  const pid_t child = ::fork();
  if (child == 0) {
    // Only async-signal-safe calls in the child of a threaded process.
    if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(3);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0) ::_exit(2);
    // The server may drop the connection before the frame is out: that is dropped unread too
    // (MSG_NOSIGNAL: no SIGPIPE for the write into a closed socket).
    if (::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL) != frame.size())
      ::_exit(0);
    // One byte read is a receipt and gives exit code 1. A closed connection gives 0 bytes or an
    // error, and so exit code 0.
    char receipt = 0;
    ::_exit(::read(fd, &receipt, 1) == 1 ? 1 : 0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  // The child is polled with WNOHANG while the event loop runs. A blocking wait would stop the
  // server that has to deal with it.
  ASSERT_TRUE(PumpUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: receipt given, 2: could not connect";
  // Time for a message still on its way to turn up before the list is checked.
  PumpFor(100);
  EXPECT_TRUE(received.isEmpty());
}

}  // namespace
