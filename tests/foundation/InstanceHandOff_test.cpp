#include "foundation/InstanceHandOff.h"

#include "foundation/CommandLine.h"
#include "foundation/ProgramPaths.h"
#include "platform/win/HandOffFrame.h"
#include "platform/win/InstanceChannel.h"
#include "platform/win/TInstanceLock.h"
#include "platform/win/TInstanceServer.h"
#include "support/ChildWait.h"
#include "support/ScriptedMessageBox.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <csignal>

#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kProgram = QString(SONVERA_PROGRAM_DIR) + "/sonvera";
// How long the busy-owner test waits on starts that show no progress: on a
// loaded machine (many tests at once on two cores, or beside its 200 starts) a
// start can take tens of seconds to say anything.
constexpr int kStartMs = 120000;

// One real start of the program; its output (both channels) is collected.
class Start {
 public:
  explicit Start(const QStringList &args, const QString &workDir = {},
                 const QString &program = kProgram) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.isEmpty()) process_.setWorkingDirectory(workDir);
    process_.start(program, args);
  }
  ~Start() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(pid_t(process_.processId()), SIGCONT);
    process_.kill();
    process_.waitForFinished(-1);
  }

  QProcess &process() { return process_; }
  bool running() const { return process_.state() == QProcess::Running; }
  void signal(int number) { ::kill(pid_t(process_.processId()), number); }

  // Waits until the output holds `text`; false when the program ended without
  // it, or shows no work (hangs).
  bool waitForOutput(const QByteArray &text) {
    process_.waitForStarted(-1);
    for (ProcessWork::IdleAllowance allowance(process_.processId(), kChildIdleMs);;) {
      output_ += process_.readAll();
      if (output_.contains(text)) return true;
      if (process_.state() == QProcess::NotRunning || !allowance.Left()) return false;
      process_.waitForReadyRead(50);
    }
  }
  QByteArray output() {
    output_ += process_.readAll();
    return output_;
  }

 private:
  QProcess process_;
  QByteArray output_;
};

const QByteArray kOwner = "instance: receives hand-offs";
const QByteArray kBeside = "instance: runs beside the owner";

// What a start says when it goes on by itself instead of handing its file
// over: a window of its own, or giving up on the owner.
bool WentOnByItself(const QByteArray &output) {
  return output.contains(kOwner) || output.contains(kBeside) || output.contains("does not answer");
}

QByteArray ReadFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HandOffTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;

  // A mode on the command line: a first start would otherwise wait in the
  // mode chooser.
  QStringList args(const QStringList &extra = {}) const {
    return QStringList{"-platform", "offscreen", "progtype:PTFULL",
                       "userpath:" + dir.path() + "/settings"} +
           extra;
  }
  QByteArray handedOver(const QString &path) const { return ("hand-off: " + path).toUtf8(); }
};

TEST_F(HandOffTest, SecondStartWithMediaHandsThePathOver) {
  Start first(args());
  ASSERT_TRUE(first.waitForOutput(kOwner)) << first.output().toStdString();

  Start second(args({"lesson one.mp3"}), dir.path());  // relative to where it started
  ASSERT_TRUE(WaitForChild(second.process()));
  EXPECT_EQ(second.process().exitCode(), 0) << second.output().toStdString();
  EXPECT_TRUE(first.waitForOutput(handedOver(dir.path() + "/lesson one.mp3")))
      << first.output().toStdString();
  EXPECT_TRUE(first.running());
}

// A second full instance (no media file) must not take the channel: once it
// ended, a start with a file still reaches the first instance.
TEST_F(HandOffTest, SecondFullInstanceLeavesTheChannelToTheOwner) {
  Start first(args());
  ASSERT_TRUE(first.waitForOutput(kOwner)) << first.output().toStdString();
  {
    Start second(args());
    ASSERT_TRUE(second.waitForOutput(kBeside)) << second.output().toStdString();
    EXPECT_TRUE(second.running());
  }  // ends here
  Start third(args({"/media/after.mp3"}));
  ASSERT_TRUE(WaitForChild(third.process()));
  EXPECT_EQ(third.process().exitCode(), 0) << third.output().toStdString();
  EXPECT_TRUE(first.waitForOutput(handedOver("/media/after.mp3"))) << first.output().toStdString();
}

// A crashed run's socket file doesn't catch the file, and doesn't stop the new
// start from taking the channel.
TEST_F(HandOffTest, StaleSocketDoesNotCatchTheMediaFile) {
  const QString socket =
      InstanceChannel::SocketPath(SelectMachineFolder(dir.path() + "/settings/"));
  QFile stale(socket);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));  // left behind by a crash
  stale.close();
  Start first(args({"/media/a.mp3"}));
  EXPECT_TRUE(first.waitForOutput(kOwner)) << first.output().toStdString();
}

// A socket something still answers on is not removed, even when its lock is free.
TEST_F(HandOffTest, LiveSocketIsNeverRemoved) {
  QLocalServer live;
  ASSERT_TRUE(
      live.listen(InstanceChannel::SocketPath(SelectMachineFolder(dir.path() + "/settings/"))));
  Start start(args());
  EXPECT_TRUE(start.waitForOutput(kBeside)) << start.output().toStdString();
  QLocalSocket probe;
  probe.connectToServer(live.fullServerName());
  EXPECT_TRUE(probe.waitForConnected(5000));
  EXPECT_TRUE(live.waitForNewConnection(5000)) << "the socket was taken over";
}

// The owner is busy (stopped for 3 s, as when it opens a long file) while many
// starts with a file come at once: every file arrives, and no start opens a
// window of its own or gives up.
TEST_F(HandOffTest, BusyOwnerGetsEveryFileOfManyStarts) {
  constexpr int kStarts = 200;
  Start first(args());
  ASSERT_TRUE(first.waitForOutput(kOwner)) << first.output().toStdString();
  first.signal(SIGSTOP);
  std::thread busy([&first] {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    first.signal(SIGCONT);
  });
  std::vector<std::unique_ptr<QProcess>> starts;
  for (int i = 0; i < kStarts; ++i) {
    auto start = std::make_unique<QProcess>();
    start->setProcessChannelMode(QProcess::MergedChannels);
    start->setStandardOutputFile(dir.filePath(QString("start-%1.log").arg(i)));
    start->start(kProgram, args({QString("/media/lesson-%1.mp3").arg(i)}));
    starts.push_back(std::move(start));
  }
  busy.join();

  // The starts are waited for as long as they get on: their processor time
  // changes, one ends, or the owner takes another file. A busy machine only
  // slows that down; a start that hangs does none of it, and one that went on
  // by itself says so.
  const auto progress = [&] {
    qint64 ticks = 0;
    for (const auto &start : starts)
      if (start->state() != QProcess::NotRunning)
        ticks += std::max<qint64>(0, ProcessWork::SampleOf(start->processId()).cpuTicks);
    return std::make_pair(first.output().count("hand-off: "), ticks);
  };
  auto reached = progress();
  QDeadlineTimer allowance(kStartMs);
  for (int i = 0; i < kStarts; ++i) {
    SCOPED_TRACE(i);
    QProcess &start = *starts[size_t(i)];
    const QString log = dir.filePath(QString("start-%1.log").arg(i));
    while (start.state() != QProcess::NotRunning && !start.waitForFinished(1000) &&
           !WentOnByItself(ReadFile(log))) {
      const auto now = progress();
      if (now != reached) allowance = QDeadlineTimer(kStartMs);
      reached = now;
      if (allowance.hasExpired()) break;
    }
    ASSERT_EQ(start.state(), QProcess::NotRunning)
        << "still running (a window of its own, or a message): " << ReadFile(log).toStdString();
    EXPECT_EQ(start.exitCode(), 0);
  }
  for (int i = 0; i < kStarts; ++i)
    EXPECT_TRUE(first.waitForOutput(handedOver(QString("/media/lesson-%1.mp3").arg(i))))
        << "file " << i << " never arrived";
  EXPECT_TRUE(first.running());
  for (auto &start : starts)
    if (start->state() != QProcess::NotRunning) start->kill(), start->waitForFinished(-1);
}

// A start that hands its file over does only that: it needs no window system
// (here none can be reached), so it costs a burst of starts little.
TEST_F(HandOffTest, StartThatHandsOverNeedsNoWindowSystem) {
  Start first(args());
  ASSERT_TRUE(first.waitForOutput(kOwner)) << first.output().toStdString();
  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("DISPLAY", ":4711");  // no such display
  second.setProcessEnvironment(env);
  second.setProcessChannelMode(QProcess::MergedChannels);
  second.start(kProgram, {"progtype:PTFULL", "userpath:" + dir.path() + "/settings",
                          "/media/without-windows.mp3"});
  ASSERT_TRUE(WaitForChild(second));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << second.readAll().toStdString();
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(first.waitForOutput(handedOver("/media/without-windows.mp3")))
      << first.output().toStdString();
}

// Bytes that are not UTF-8 can't become a name that opens the file: the start
// says so instead of failing to open a mangled name.
TEST_F(HandOffTest, NameThatIsNotUtf8IsReported) {
  // QProcess passes text; the shell makes the raw byte.
  Start start({"-c", R"sh(exec "$0" -platform offscreen "$1" "$(printf 'caf\351.mp3')")sh",
               kProgram, "userpath:" + dir.path() + "/settings"},
              {}, "/bin/sh");
  EXPECT_TRUE(start.waitForOutput(R"(The file name is not valid UTF-8: caf\xE9.mp3)"))
      << start.output().toStdString();
}

// In-process: the hand-off step against an owner that holds the channel's lock.
class HandOffStepTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  TInstanceLock owner;
  ScriptedMessageBox box;

  void SetUp() override {
    InitUserFileNames(dir.filePath("user/"));
    SetProcessCommandLine({{}, {}, "/media/a.mp3"});
  }
  void TearDown() override { SetProcessCommandLine({}); }
};

TEST_F(HandOffStepTest, OwnerThatNeverAnswersGetsAMessageAfterTheWait) {
  ASSERT_TRUE(owner.TryClaim(InstanceChannel::LockPath(UserDir)));
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(HandOffToOtherInstance(300, 800), THandOffResult::NoAnswer);
  EXPECT_GE(timer.elapsed(), 300);
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_TRUE(box.shown()[0].text.startsWith("Sonvera is running but does not answer"));
  EXPECT_TRUE(box.shown()[0].text.endsWith("/media/a.mp3"));
  EXPECT_EQ(StartHandOffListener(nullptr), nullptr);
}

// An owner that gets no work done (stopped, hung) is given up on after the
// idle wait, long before the limit.
TEST_F(HandOffStepTest, IdleOwnerIsGivenUpOnAfterTheIdleWait) {
  const QString lockPath = InstanceChannel::LockPath(UserDir);
  ASSERT_TRUE(owner.TryClaim(lockPath));
  QProcess idle;  // stands for the owner: it sleeps and uses no processor time
  idle.start("sleep", {"30"});
  ASSERT_TRUE(idle.waitForStarted(-1));
  QFile pid(lockPath);
  ASSERT_TRUE(pid.open(QIODevice::WriteOnly | QIODevice::Truncate));
  pid.write(QByteArray::number(idle.processId()));
  pid.close();
  EXPECT_EQ(TInstanceLock::HolderPid(lockPath), idle.processId());
  EXPECT_GE(InstanceChannel::SampleOwner(UserDir).cpuTicks, 0);
  // Once it has started to sleep it is no longer taken for a starved owner.
  while (InstanceChannel::SampleOwner(UserDir).runnable) QThread::msleep(1);
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(HandOffToOtherInstance(300, 20000), THandOffResult::NoAnswer);
  EXPECT_LT(timer.elapsed(), 10000);
  idle.kill();
  idle.waitForFinished(-1);
}

// An owner working through many starts answers this one late, long after the
// answer wait, but keeps answering the others meanwhile: the start waits on.
TEST_F(HandOffStepTest, OwnerAnsweringOtherStartsIsWaitedFor) {
  ASSERT_TRUE(owner.TryClaim(InstanceChannel::LockPath(UserDir)));
  const QString socketPath = InstanceChannel::SocketPath(UserDir);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  constexpr int kAnswerWaitMs = 600;
  std::thread queue([&] {
    const int start = ::accept(listener, nullptr, nullptr);
    for (int i = 0; i < 5 * kAnswerWaitMs / 50; ++i) {  // the others' turns
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      InstanceChannel::MarkAnswered(socketPath);
    }
    const char receipt = HandOffFrame::kReceipt;
    EXPECT_EQ(::send(start, &receipt, 1, MSG_NOSIGNAL), 1);
    ::close(start);
  });
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(HandOffToOtherInstance(60000, kAnswerWaitMs), THandOffResult::HandedOver);
  EXPECT_GE(timer.elapsed(), 4 * kAnswerWaitMs);
  queue.join();
  ::close(listener);
  EXPECT_TRUE(box.shown().isEmpty());
}

// The sleeps of the thread that set a counter here, of any clock (the
// program's and the libraries' sleeps all end in these two calls).
thread_local int *sleepsCounted = nullptr;

}  // namespace

extern "C" int nanosleep(const timespec *request, timespec *remaining) {
  if (sleepsCounted) ++*sleepsCounted;
  using Real = int (*)(const timespec *, timespec *);
  static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "nanosleep"));
  return real(request, remaining);
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const timespec *request,
                               timespec *remaining) {
  if (sleepsCounted) ++*sleepsCounted;
  using Real = int (*)(clockid_t, int, const timespec *, timespec *);
  static const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "clock_nanosleep"));
  return real(clock, flags, request, remaining);
}

namespace {

// An owner that answers at once: the start hands its path over without
// sleeping on any clock, and the transfer file holds the path when the
// message arrives.
TEST_F(HandOffStepTest, StartHandingOverToAnAnsweringOwnerNeverSleeps) {
  ASSERT_TRUE(owner.TryClaim(InstanceChannel::LockPath(UserDir)));
  const QString socketPath = InstanceChannel::SocketPath(UserDir);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  qstrncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof address.sun_path);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  QString received, transferred;
  std::thread answering([&] {
    const int start = ::accept(listener, nullptr, nullptr);
    QByteArray bytes;
    quint32 message = 0;
    qsizetype used = 0;
    char chunk[256];
    while (HandOffFrame::Parse(bytes, message, received, used) == HandOffFrame::State::Incomplete) {
      const ssize_t n = ::recv(start, chunk, sizeof chunk, 0);
      if (n <= 0) break;
      bytes.append(chunk, n);
    }
    TransferCmdFile(false, transferred);
    const char receipt = HandOffFrame::kReceipt;
    EXPECT_EQ(::send(start, &receipt, 1, MSG_NOSIGNAL), 1);
    ::close(start);
  });
  int sleeps = 0;
  sleepsCounted = &sleeps;
  const THandOffResult result = TryHandOff();
  sleepsCounted = nullptr;
  answering.join();
  ::close(listener);
  EXPECT_EQ(result, THandOffResult::HandedOver);
  EXPECT_EQ(sleeps, 0);
  EXPECT_EQ(received, "/media/a.mp3");
  EXPECT_EQ(transferred, "/media/a.mp3");
}

// An owner's socket that takes no connection (its owner is stopped): with
// `fillQueue` every further connect waits for room, else one more connection
// is queued unread. Closed at the end.
class StoppedOwnerSocket {
 public:
  StoppedOwnerSocket(const QString &path, bool fillQueue) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bound_ = ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
             ::listen(listener_, 0) == 0;
    while (bound_ && fillQueue) {
      const int queued = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      queued_.push_back(queued);
      if (::connect(queued, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) break;
    }
  }
  ~StoppedOwnerSocket() {
    for (int fd : queued_) ::close(fd);
    ::close(listener_);
  }
  bool bound() const { return bound_; }

 private:
  int listener_ = -1;
  bool bound_ = false;
  std::vector<int> queued_;
};

// A start waiting for a stopped owner sleeps between its checks whichever way
// the owner's channel is stuck; a busy-waiting one checks thousands of times
// a second even on a machine busy with other work. A slow machine only makes
// the checks fewer.
TEST_F(HandOffStepTest, StartsWaitingForAStoppedOwnerSleep) {
  enum class Socket { Gone, QueueFull, Queued };
  const struct {
    const char *owner;
    Socket socket;
  } rows[] = {
      {"holds the lock without a socket", Socket::Gone},
      {"takes no more connections", Socket::QueueFull},
      {"leaves the start's connection unread", Socket::Queued},
  };
  constexpr int kIdleMs = 1000;
  constexpr int kShortestPauseMs = 20;  // the pause before a start tries again
  ASSERT_TRUE(owner.TryClaim(InstanceChannel::LockPath(UserDir)));
  const QString socketPath = InstanceChannel::SocketPath(UserDir);
  for (const auto &row : rows) {
    SCOPED_TRACE(row.owner);
    QFile::remove(socketPath);
    std::unique_ptr<StoppedOwnerSocket> socket;
    if (row.socket != Socket::Gone) {
      socket = std::make_unique<StoppedOwnerSocket>(socketPath, row.socket == Socket::QueueFull);
      ASSERT_TRUE(socket->bound());
    }
    int checks = 0;
    const auto stoppedOwner = [&checks] {
      ++checks;
      InstanceChannel::OwnerSample sample;
      sample.cpuTicks = 5;  // never grows, never runnable, never answers
      sample.answerMark = 7;
      return sample;
    };
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(TryHandOff(kIdleMs, 60000, stoppedOwner), THandOffResult::NoAnswer);
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(elapsed, kIdleMs) << "gave up before the idle wait";
    EXPECT_GE(checks, 3) << "never looked at the owner while waiting";
    EXPECT_LE(checks, elapsed / kShortestPauseMs + 3) << "checks in " << elapsed << " ms";
  }
  EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(HandOffStepTest, StartTakesOverWhenTheOwnerEndsWhileItWaits) {
  ASSERT_TRUE(owner.TryClaim(InstanceChannel::LockPath(UserDir)));
  std::thread ending([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    owner.Release();
  });
  EXPECT_EQ(HandOffToOtherInstance(10000), THandOffResult::RunHere);
  ending.join();
  EXPECT_TRUE(box.shown().isEmpty());
  std::unique_ptr<TInstanceServer> server(StartHandOffListener(nullptr));
  EXPECT_NE(server, nullptr) << "the start is the owner now";
  EXPECT_FALSE(TInstanceLock().TryClaim(InstanceChannel::LockPath(UserDir)));
}

TEST_F(HandOffStepTest, StartWithoutMediaBesideAnOwnerNeverListens) {
  SetProcessCommandLine({});
  ASSERT_TRUE(owner.TryClaim(InstanceChannel::LockPath(UserDir)));
  EXPECT_EQ(HandOffToOtherInstance(300, 800), THandOffResult::RunHere);
  EXPECT_EQ(StartHandOffListener(nullptr), nullptr);
  EXPECT_FALSE(QFile::exists(InstanceChannel::SocketPath(UserDir)));
}

}  // namespace
