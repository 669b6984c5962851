#include "shell/main_window/SonveraProgram.h"

#include "MainWindowRig.h"
#include "foundation/CommandLine.h"
#include "foundation/ConfirmSaveW.h"
#include "foundation/InstanceHandOff.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TFOptsIO_Mgr.h"
#include "foundation/TFm_Qz_messagedlg.h"
#include "foundation/TMediaFileOptions.h"
#include "foundation/TUnicIniFile.h"
#include "notes/TFmNote.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/win/TQuitSignals.h"
#include "playback/player/Tmp_base.h"
#include "shell/main_window/ProgTypeRules.h"
#include "shell/main_window/TProgTypeSwitch.h"
#include "shell/study/TSrtEditorLink.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "support/ChildWait.h"
#include "support/EventPump.h"
#include "support/FileSizeLimit.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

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
    m_process.waitForStarted(-1);
  }
  ~ProgramRun() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill();
    m_process.waitForFinished(-1);
  }

  QProcess &process() { return m_process; }
  QString userFile(const QString &name) const { return m_userDir + name; }
  QString settingsPath() const { return m_dir.filePath("settings"); }
  const QString &lesson() const { return m_lesson; }

  // Once SDL's output thread runs, the lesson is open and playing.
  bool waitUntilPlaying() {
    const QString tasks = QString("/proc/%1/task").arg(m_process.processId());
    for (ProcessWork::IdleAllowance allowance(m_process.processId(), kChildIdleMs);
         allowance.Left();) {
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
    ASSERT_TRUE(WaitForChild(run.process())) << "the request was not heard";
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0);
    EXPECT_TRUE(fileText(run.userFile("fileOpts/fileOpts.mp3.ini")).contains("Mpp="))
        << "the lesson's record was not saved";
    EXPECT_TRUE(fileText(run.userFile("sets_uni.ini")).contains(run.lesson()))
        << "the recent files were not saved";
  }
}

// A logout while the first start's mode chooser waits for the learner: the
// question goes and the program closes as File → Exit does, writing its
// settings, instead of being ended by the signal at once.
TEST(EndRequest, SignalWhileTheFirstStartQuestionWaitsClosesTheProgram) {
  QTemporaryDir dir;
  QProcess program;
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(kProgram, {"-platform", "offscreen", "userpath:" + dir.filePath("settings")});
  ASSERT_TRUE(program.waitForStarted(-1));
  QByteArray said;
  for (ProcessWork::IdleAllowance allowance(program.processId(), kChildIdleMs);
       !said.contains("instance: receives hand-offs");) {
    ASSERT_TRUE(allowance.Left()) << said.toStdString();
    ASSERT_EQ(program.state(), QProcess::Running) << said.toStdString();
    program.waitForReadyRead(200);
    said += program.readAll();
  }
  ::kill(pid_t(program.processId()), SIGTERM);
  ASSERT_TRUE(WaitForChild(program)) << "the request was not heard";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the signal";
  EXPECT_EQ(program.exitCode(), 0);
  const QString settings = SelectMachineFolder(dir.filePath("settings/")) + "sets_uni.ini";
  EXPECT_TRUE(fileText(settings).contains("Player_main_Size")) << "the settings were not written";
}

namespace {

// A save question that nobody answers: what the learner is not there to say.
struct UnansweredSaveQuestion : IConfirmSavePresenter {
  UnansweredSaveQuestion() { previous = SetConfirmSavePresenter(this); }
  ~UnansweredSaveQuestion() override { SetConfirmSavePresenter(previous); }
  int AskSave(const QString &) override {
    ++asked;
    return kSaveAnswerCancel;
  }
  IConfirmSavePresenter *previous = nullptr;
  int asked = 0;
};

// The names of the lessons the options database holds no record of.
QStringList WithoutRecord(const QStringList &lessons) {
  TFOptsIO_Mgr records;
  records.SetDataDir(FileOptsDataFile);
  QStringList missing;
  for (const QString &lesson : lessons) {
    TMediaFileOptions record;
    records.Load(record, lesson, QString());
    if (!record.Found) missing << QFileInfo(lesson).fileName();
  }
  return missing;
}

QString wideFileText(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  if (bytes.startsWith("\xFF\xFE")) return fileText(path);
  return QString::fromUtf8(bytes);
}

}  // namespace

// A second start with a lesson only finds the running program and hands the
// path over: it loads neither the window system nor the media and sound
// libraries (the dynamic loader lists what the process loads), and the running
// program opens the lesson.
TEST(HandOff, AStartThatHandsOverLoadsNoWindowOrMediaLibrary) {
  ProgramRun owner;
  ASSERT_TRUE(owner.waitUntilPlaying()) << owner.process().readAll().toStdString();
  const QString second = QFileInfo(owner.lesson()).absolutePath() + "/second lesson.mp3";
  ASSERT_TRUE(QFile::copy(owner.lesson(), second));
  QProcess start;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LD_DEBUG", "files");
  start.setProcessEnvironment(environment);
  start.setProcessChannelMode(QProcess::MergedChannels);
  start.start(kProgram, {"progtype:PTFULL", "userpath:" + owner.settingsPath(), second});
  ASSERT_TRUE(WaitForChild(start));
  EXPECT_EQ(start.exitCode(), 0);
  const QByteArray loaded = start.readAll();
  ASSERT_TRUE(loaded.contains("libQt6Core")) << "the loader listed nothing";
  for (const char *library : {"libQt6Gui", "libQt6Widgets", "libavcodec", "libavformat", "libSDL2",
                              "libhunspell", "libxml2"})
    EXPECT_FALSE(loaded.contains(library)) << library << " was loaded";
  QByteArray said;
  for (ProcessWork::IdleAllowance allowance(owner.process().processId(), kChildIdleMs);
       !said.contains("hand-off: " + second.toUtf8());) {
    ASSERT_TRUE(allowance.Left()) << said.toStdString();
    owner.process().waitForReadyRead(200);
    said += owner.process().readAll();
  }
}

// A hundred lessons with their subtitles handed over by later starts one
// right after the other, while the window still opens the ones before and
// plays them (its tick lets events run as the subtitle bar follows): each
// opens in its turn and keeps its study record (the position and options it
// is left with).
TEST(HandOff, EveryLessonHandedOverOpensAndKeepsItsRecord) {
  constexpr int kLessons = 100;
  MainWindowRig rig;
  // The settings folder that a start given "userpath:" picks, so the starts find this window.
  InitUserFileNames(SelectMachineFolder(rig.userDir.path() + '/'));
  ASSERT_EQ(TryHandOff(), THandOffResult::RunHere) << "this process owns the channel";
  ScriptedMessageBox messages;
  auto window = rig.Start(true);
  ListenForHandOffs(*window);
  // The open's half second between its two steps, shortened: the starts still come while
  // opens run, and the test ends sooner.
  MainWindowRigAccess::tmr_fileopen_saveOld(*window)->setInterval(100);
  QTemporaryDir mediaDir;
  QString error;
  const QString tones = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr, &error);
  ASSERT_FALSE(tones.isEmpty()) << error.toStdString();
  QStringList lessons;
  for (int i = 0; i < kLessons; ++i) {
    const QString name = mediaDir.filePath(QString("lesson %1").arg(i, 3, 10, QChar('0')));
    lessons << name + ".mp3";
    ASSERT_TRUE(QFile::copy(tones, lessons.last()));
    QFile srt(name + ".srt");
    ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
    srt.write(MediaFixtures::kTonesSrt);
  }
  for (const QString &lesson : lessons) {
    QProcess start;
    start.setProcessChannelMode(QProcess::MergedChannels);
    start.start(kProgram, {"userpath:" + rig.userDir.path(), lesson});
    // The start ends once this window has the path, which it takes while it opens another.
    ASSERT_TRUE(PumpUntil([&] { return start.state() == QProcess::NotRunning; }, kSlowMs))
        << lesson.toStdString();
    ASSERT_EQ(start.exitCode(), 0) << start.readAll().toStdString();
  }
  // The lessons still waiting open one by one: each must come within the time a slow open takes.
  const TOpenState &open = window->MediaPlayer()->Open();
  const auto waiting = [&] { return MainWindowRigAccess::openRequests(*window); };
  const auto settled = [&] { return MainWindowRigAccess::openSettled(*window); };
  for (qsizetype left = waiting(); !settled(); left = waiting())
    ASSERT_TRUE(PumpUntil([&] { return settled() || waiting() < left; }, kSlowMs))
        << left << " lessons still wait";
  EXPECT_EQ(open.FileName, lessons.last());
  EXPECT_TRUE(open.Ready());
  ASSERT_TRUE(window->close());
  window.reset();
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();

  const QStringList missing = WithoutRecord(lessons);
  EXPECT_TRUE(missing.isEmpty()) << missing.size()
                                 << " lessons have no record: " << missing.join(", ").toStdString();
}

namespace {

// Which lessons open, in their order.
class OpenedLessons : public IStudyWindow {
 public:
  void MediaOpened() override { paths << player->Open().FileName; }
  Tmp_base *player = nullptr;
  QStringList paths;
};

}  // namespace

// A learner starts the program for the first time with lesson 01, and starts
// lessons 02 to 20 too while it asks for an interface mode. Once answered,
// all twenty open, in the order they were started, and each keeps its record.
TEST(HandOff, LessonsHandedOverDuringTheFirstStartQuestionOpenInOrder) {
  constexpr int kLessons = 20;
  MainWindowRig rig;
  InitUserFileNames(SelectMachineFolder(rig.userDir.path() + '/'));
  // A first start, whatever mode a test before chose in this process: the question is declined.
  CurrentProgType = kProgTypeNeverChosen;
  ASSERT_EQ(TryHandOff(), THandOffResult::RunHere) << "this process owns the channel";
  QTemporaryDir mediaDir;
  QString error;
  const QString tones = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr, &error);
  ASSERT_FALSE(tones.isEmpty()) << error.toStdString();
  QStringList lessons;
  for (int i = 1; i <= kLessons; ++i) {
    lessons << mediaDir.filePath(QString("lesson %1.mp3").arg(i, 2, 10, QChar('0')));
    ASSERT_TRUE(QFile::copy(tones, lessons.last()));
  }
  SetProcessCommandLine(ParseCommandLine({lessons.first()}, QDir::currentPath()));
  ScriptedMessageBox messages;
  int started = 0;
  TProgTypeSwitch::SetDialogRunner([&](TFmProgType &) {
    for (const QString &lesson : lessons.mid(1)) {
      QProcess start;
      start.start(kProgram, {"userpath:" + rig.userDir.path(), lesson});
      if (PumpUntil([&] { return start.state() == QProcess::NotRunning; }, kSlowMs) &&
          start.exitCode() == 0)
        ++started;
    }
    return int(QDialog::Rejected);
  });
  OpenedLessons opened;
  std::unique_ptr<TFmSvPlayer_Main> window =
      CreateStartupForms(nullptr, new QWidget(), [&](TFmSvPlayer_Main &shown) {
        ListenForHandOffs(shown);
        opened.player = shown.MediaPlayer();
        shown.StudyWindows().Register(opened);
      });
  ASSERT_EQ(started, kLessons - 1);
  window->OpenFlow().afterAllfmCr_cmd_openMediaFF();
  // Each lesson must come within the time a slow open takes.
  for (qsizetype seen = opened.paths.size(); opened.paths.size() < kLessons;
       seen = opened.paths.size())
    ASSERT_TRUE(PumpUntil([&] { return opened.paths.size() > seen; }, kSlowMs))
        << opened.paths.join('\n').toStdString();
  EXPECT_EQ(opened.paths.join('\n').toStdString(), lessons.join('\n').toStdString());
  ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->Open().Ready(); }, kSlowMs));
  window->StudyWindows().Unregister(opened);
  ASSERT_TRUE(window->close());
  window.reset();
  SetProcessCommandLine(ParseCommandLine({}, QDir::currentPath()));
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();

  const QStringList missing = WithoutRecord(lessons);
  EXPECT_TRUE(missing.isEmpty()) << "no record: " << missing.join(", ").toStdString();
}

// A logout or `kill` while the learner's typing waits in the subtitle editor
// and the note: nobody is there to answer, so nothing is asked. The line in the
// editor goes into the subtitle, which is written to its own file; the note is
// saved; the settings are written; all before the close guard's limit.
TEST(EndRequest, SignalWithEditsPendingKeepsThemAndTheSettings) {
  for (const int number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(number == SIGTERM ? "SIGTERM" : "SIGHUP");
    QTemporaryDir mediaDir;
    QString error;
    const QString lesson =
        MediaFixtures::toneLesson(mediaDir.path(), MediaFixtures::kTonesSrt, &error);
    ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
    const QString srt = mediaDir.filePath("lesson.srt");

    MainWindowRig rig;
    ScriptedMessageBox messages;
    UnansweredSaveQuestion question;
    auto window = rig.Start(true);
    window->OpenFlow().OpenDroppedFiles({lesson});
    ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->Open().Ready(); }, kSlowMs));
    window->MediaPlayer()->PauseByUser(nullptr);

    window->Action(QStringLiteral("ActShowSrtEditor"))->trigger();
    auto *editorLink = window->StudyWindows().Find<TSrtEditorLink>();
    ASSERT_TRUE(editorLink && editorLink->Window());
    TFmSrtEditor &editor = *editorLink->Window();
    editor.FocusRow(1);
    editor.Session().Line().SetText(QStringLiteral("Typed by the learner"));
    ASSERT_TRUE(editor.Session().Line().IsModified());

    auto *note =
        dynamic_cast<TFmNote *>(window->StudyWindows().Find<INoteWindowServices>()->Pane()->Self());
    ASSERT_NE(note, nullptr);
    TRhNotSubMgr_Note &pane = note->NotePane();
    pane.FileName = mediaDir.filePath("lesson.note.rtf");
    pane.Editor()->replaceSelection(QStringLiteral("A note of the learner"));
    pane.Editor()->setModified(true);

    TQuitSignals quitSignals;
    CloseOnQuitSignals(*window, quitSignals);
    ASSERT_TRUE(quitSignals.Install());
    ::kill(::getpid(), number);
    ASSERT_TRUE(PumpUntil([&] { return window->Closing() && !window->isVisible(); }, kSlowMs))
        << "the program waited for an answer";
    EXPECT_EQ(question.asked, 0);
    EXPECT_TRUE(wideFileText(srt).contains("Typed by the learner"))
        << wideFileText(srt).toStdString();
    EXPECT_TRUE(wideFileText(srt).contains("Third tone"));
    QFile noteFile(pane.FileName);
    ASSERT_TRUE(noteFile.open(QIODevice::ReadOnly)) << "the note was not saved";
    EXPECT_TRUE(noteFile.readAll().contains("A note of the learner"));
    EXPECT_TRUE(fileText(SetsUniIniFile).contains(lesson)) << "the settings were not written";
  }
}

// The learner closes the program as the disk is full: a message says that the
// settings can't be saved and waits, during the close or after the window went
// (the settings files' last saves). A logout or `kill` then leaves the message
// unread, so the program ends instead of waiting for nobody.
TEST(EndRequest, SignalWhileAFailedSaveIsToldAtTheCloseEndsTheWait) {
  for (const bool windowGone : {false, true}) {
    SCOPED_TRACE(windowGone ? "after the window went" : "while the close runs");
    MainWindowRig rig;
    auto window = rig.Start();
    TQuitSignals quitSignals;
    CloseOnQuitSignals(*window, quitSignals);
    // Runs after the program's own handler: the message must be gone by then.
    int waitedAfterRequest = 0;
    QObject::connect(&quitSignals, &TQuitSignals::requested, &quitSignals, [&] {
      if (auto *message = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        ++waitedAfterRequest;
        message->reject();
      }
    });
    ASSERT_TRUE(quitSignals.Install());
    QFile settings(SetsUniIniFile);
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const qint64 held = settings.size();
    settings.close();

    // A real message, which waits for an answer; a request once it shows.
    TQzMessageDialogPresenter dialogs;
    QStringList told;
    QPointer<TFm_Qz_messagedlg> seen;
    QTimer watcher;
    watcher.setInterval(20);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      auto *message = qobject_cast<TFm_Qz_messagedlg *>(QApplication::activeModalWidget());
      if (!message || message == seen) return;
      seen = message;
      told << message->LbMsg->text();
      ::kill(::getpid(), SIGTERM);
    });
    watcher.start();
    IMessageBoxPresenter *before = nullptr;
    {
      FileSizeLimit diskFull(held);
      if (windowGone) {
        {
          ScriptedMessageBox read;  // the close's own messages, read by the learner
          ASSERT_TRUE(window->close());
          window.reset();
          // A setting whose write failed quietly, left for the last saves.
          TUnicIniFile(SetsAddictIniFile).WriteString("Last", "value", QString(int(held), 'x'));
        }
        before = SetMessageBoxPresenter(&dialogs);
      } else {
        before = SetMessageBoxPresenter(&dialogs);
        ASSERT_TRUE(window->close());
        window.reset();
      }
      // As the program's end does once its window went.
      SaveAllIniFiles();
    }
    watcher.stop();
    SetMessageBoxPresenter(before);
    ASSERT_FALSE(told.isEmpty()) << "no message waited";
    EXPECT_TRUE(told.first().startsWith("Can't save")) << told.first().toStdString();
    EXPECT_EQ(told.size(), 1) << "a message came after the request: "
                              << told.join('\n').toStdString();
    EXPECT_EQ(waitedAfterRequest, 0) << "the message still waited after the request";
  }
}
