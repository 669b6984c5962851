#include "shell/main_window/SonveraProgram.h"

#include "foundation/ProgramPaths.h"
#include "support/MediaFixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QString kProgram = QString(SONVERA_PROGRAM_DIR) + "/sonvera";
// Only bounds a hung program: a loaded machine can be slow to start one.
constexpr int kSlowMs = 120000;

QByteArray utf16Ini(const QString &text) {
  QByteArray bytes("\xFF\xFE", 2);
  for (QChar c : text) bytes += char(c.unicode() & 0xFF), bytes += char(c.unicode() >> 8);
  return bytes;
}

// A real run of the program on a settings folder of its own that has started
// before (no first-start questions), with a lesson on the command line.
class ProgramRun {
 public:
  ProgramRun() {
    m_userDir = SelectMachineFolder(m_dir.filePath("settings/"));
    QFile ini(m_userDir + "sets_uni.ini");
    ini.open(QIODevice::WriteOnly);
    ini.write(utf16Ini("[TFmSvPlayer_Main]\r\nInstall_1stopenC=3\r\nProg_LastTimePath=" +
                       QString(SONVERA_PROGRAM_DIR) + "/\r\n"));
    ini.close();
    QString error;
    m_lesson = m_dir.filePath("lesson.mp3");
    QFile::copy(MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr, &error), m_lesson);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(kProgram, {"-platform", "offscreen", "progtype:PTFULL",
                               "userpath:" + m_dir.filePath("settings"), m_lesson});
    m_process.waitForStarted(kSlowMs);
  }
  ~ProgramRun() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(5000);
  }

  QProcess &process() { return m_process; }
  QString userFile(const QString &name) const { return m_userDir + name; }
  const QString &lesson() const { return m_lesson; }

  // Once SDL's output thread runs, the lesson is open and playing.
  bool waitUntilPlaying() {
    const QString tasks = QString("/proc/%1/task").arg(m_process.processId());
    for (QDeadlineTimer deadline(kSlowMs); !deadline.hasExpired();) {
      for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks + '/' + task + "/comm");
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("SDLAudio")) return true;
      }
      if (m_process.state() != QProcess::Running) return false;
      QThread::msleep(50);
    }
    return false;
  }

 private:
  QTemporaryDir m_dir;
  QString m_userDir;
  QString m_lesson;
  QProcess m_process;
};

QString fileText(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                            (bytes.size() - 2) / 2);
}

}  // namespace

// A logout, a shutdown or `kill` while a lesson plays: the program closes as
// File → Exit does, so the lesson's place and the window's settings are kept.
TEST(EndRequest, SignalClosesLikeExitWithALessonOpen) {
  const struct {
    const char *name;
    int number;
  } rows[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    ProgramRun run;
    ASSERT_TRUE(run.waitUntilPlaying()) << run.process().readAll().toStdString();
    ::kill(pid_t(run.process().processId()), row.number);
    ASSERT_TRUE(run.process().waitForFinished(30000)) << "the request was not heard";
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0);
    EXPECT_TRUE(fileText(run.userFile("fileOpts/fileOpts.mp3.ini")).contains("Mpp="))
        << "the lesson's record was not saved";
    EXPECT_TRUE(fileText(run.userFile("sets_uni.ini")).contains(run.lesson()))
        << "the recent files were not saved";
  }
}
