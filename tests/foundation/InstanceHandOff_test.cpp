#include "foundation/ProgramPaths.h"
#include "platform/win/InstanceChannel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Two real starts of the program on one settings folder: the second hands its
// media file to the first and ends without a window.
class HandOffTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString program = QString(SONVERA_PROGRAM_DIR) + "/sonvera";
  QProcess first;

  void TearDown() override {
    first.kill();
    first.waitForFinished(5000);
  }

  QStringList args(const QStringList &extra) const {
    return QStringList{"-platform", "offscreen", "userpath:" + dir.path() + "/settings"} + extra;
  }

  bool waitForListener() {
    // The first start creates the per-machine folder; its socket follows.
    const QString socket =
        InstanceChannel::SocketPath(SelectMachineFolder(dir.path() + "/settings/"));
    for (QDeadlineTimer t(10000); !t.hasExpired(); QThread::msleep(20))
      if (QFile::exists(socket)) return true;
    return false;
  }
};

TEST_F(HandOffTest, SecondStartWithMediaHandsThePathOver) {
  first.start(program, args({}));
  ASSERT_TRUE(first.waitForStarted(5000));
  ASSERT_TRUE(waitForListener());

  QProcess second;
  second.setWorkingDirectory(dir.path());
  second.start(program, args({"lesson one.mp3"}));  // relative to where it started
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);

  const QString expected = "hand-off: " + dir.path() + "/lesson one.mp3";
  QByteArray output;
  for (QDeadlineTimer t(10000); !t.hasExpired() && !output.contains(expected.toUtf8());) {
    first.waitForReadyRead(100);
    output += first.readAllStandardError() + first.readAllStandardOutput();
  }
  EXPECT_TRUE(output.contains(expected.toUtf8())) << output.toStdString();
  EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(HandOffTest, SecondStartWithoutMediaRunsOnItsOwn) {
  first.start(program, args({}));
  ASSERT_TRUE(first.waitForStarted(5000));
  ASSERT_TRUE(waitForListener());
  QProcess second;
  second.start(program, args({}));
  EXPECT_FALSE(second.waitForFinished(1500));  // still running: a full instance
  second.kill();
  second.waitForFinished(5000);
}

TEST_F(HandOffTest, StaleSocketDoesNotCatchTheMediaFile) {
  const QString socket =
      InstanceChannel::SocketPath(SelectMachineFolder(dir.path() + "/settings/"));
  QFile stale(socket);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));  // left behind by a crash
  stale.close();
  first.start(program, args({"/media/a.mp3"}));
  ASSERT_TRUE(first.waitForStarted(5000));
  EXPECT_FALSE(first.waitForFinished(1500));  // no one took it: it runs itself
}

}  // namespace
