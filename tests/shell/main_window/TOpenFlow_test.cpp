#include "shell/main_window/TOpenFlow.h"

#include "MainWindowRig.h"

#include "shell/main_window/TMainTick.h"
#include "shell/main_window/TTransportControls.h"

#include "export/generator/TFmQZDxSrt_Center.h"
#include "export/generator/TWaveformJob.h"
#include "export/generator/TimelineCut.h"
#include "foundation/ConfirmSaveW.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TFOptsIO_Mgr.h"
#include "foundation/TMediaFileOptions.h"
#include "foundation/UpwardServices.h"
#include "notes/TFmNote.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/panels/IDockedPane.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "platform/win/WaveOutMixer.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "playback/study_bar/TLabelAgent.h"
#include "playback/study_bar/TSentenceCursor.h"
#include "shell/dialogs/TjvPanel_GripEvent.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/options/TColorBox.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/IStudyWindow.h"
#include "shell/study/TGeneratorLink.h"
#include "shell/study/TSrtViewerLink.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitle_views/timing/TFmSrtTimeAdject.h"
#include "subtitle_views/timing/TTimeEdSet.h"
#include "subtitle_views/viewer/TFmSrtViewer.h"
#include "subtitle_views/viewer/TSrtViewerText.h"
#include "subtitle_views/viewer/TTntRich_Rx_Scroll_Viewer.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TSrtViewer.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/AudioFixture.h"
#include "support/EventPump.h"
#include "support/FileSizeLimit.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Five sentences over the tones, one per sounding stretch of 2 s.
const char kLessonSrt[] =
    "1\r\n00:00:00,000 --> 00:00:01,500\r\nFirst tone\r\n\r\n"
    "2\r\n00:00:02,000 --> 00:00:03,500\r\nSecond tone\r\n\r\n"
    "3\r\n00:00:04,000 --> 00:00:05,500\r\nThird tone\r\n\r\n"
    "4\r\n00:00:06,000 --> 00:00:07,500\r\nFourth tone\r\n\r\n"
    "5\r\n00:00:08,000 --> 00:00:09,500\r\nFifth tone\r\n\r\n";
const char kLessonLrc[] =
    "[00:00.00]Erster Ton\n[00:02.00]Zweiter Ton\n[00:04.00]Dritter Ton\n"
    "[00:06.00]Vierter Ton\n[00:08.00]Fuenfter Ton\n";

class AnswerSave : public IConfirmSavePresenter {
 public:
  int AskSave(const QString &) override {
    ++asked;
    return kSaveAnswerSave;
  }
  int asked = 0;
};

class OpenFlowTest : public ::testing::Test {
 protected:
  OpenFlowTest() {
    QString error;
    tones = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr, &error);
    EXPECT_FALSE(tones.isEmpty()) << error.toStdString();
    window = CreateStartupForms(nullptr, new QWidget());
    window->OpenFlow().SetOpenFailedPresenter([this] { ++openFailedShown; });
    previousPresenter = SetConfirmSavePresenter(&answerSave);
  }
  ~OpenFlowTest() override {
    window.reset();
    SetConfirmSavePresenter(previousPresenter);
  }

  // A copy of the tones with the given companions beside it.
  QString Lesson(const QString &name, bool srt, bool lrc) {
    const QString media = mediaDir.path() + '/' + name + ".mp3";
    QFile::copy(tones, media);
    if (srt) Write(mediaDir.path() + '/' + name + ".srt", kLessonSrt);
    if (lrc) Write(mediaDir.path() + '/' + name + ".lrc", kLessonLrc);
    return media;
  }
  static void Write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // Drops the file on the window and waits for the open to settle.
  bool Open(const QString &path) {
    window->OpenFlow().OpenDroppedFiles({path});
    return Settle();
  }
  bool Settle() {
    PumpFor(50);
    return PumpUntil([this] { return !OpenRunning(); }, 15000);
  }
  bool OpenRunning() const { return !MainWindowRigAccess::openSettled(*window); }
  // The sentence the bar shows after the position moved to ms.
  int SentenceAt(qint32 ms) {
    window->MediaPlayer()->GotoTime(false, nullptr, ms);
    window->Transport().MainTick().Tick();
    return window->SubtitleBar()->Cursor().Index();
  }
  void RunMode(const char *action) { window->Action(QLatin1String(action))->trigger(); }

  QTemporaryDir userDir;
  HeadlessProgram program{userDir.path()};
  QTemporaryDir mediaDir;
  QString tones;
  std::unique_ptr<TFmSvPlayer_Main> window;
  AnswerSave answerSave;
  ScriptedMessageBox messages;  // notices answered OK, questions Cancel
  IConfirmSavePresenter *previousPresenter = nullptr;
  int openFailedShown = 0;
};

TEST_F(OpenFlowTest, StudyALessonSwitchAwayAndComeBack) {
  const QString lesson = Lesson("lesson", true, true);
  const QString other = Lesson("other", true, false);
  ASSERT_TRUE(Open(lesson));
  EXPECT_EQ(window->MediaPlayer()->Open().FileName, lesson);
  EXPECT_TRUE(window->MediaPlayer()->Open().Ready());
  EXPECT_TRUE(window->MainSubtitleLoaded());
  EXPECT_TRUE(window->TimerMainEnabled());
  EXPECT_TRUE(window->windowTitle().startsWith("ok!")) << window->windowTitle().toStdString();
  EXPECT_EQ(MainWindowRigAccess::LabTTime(*window)->text(), "/ 00:10");
  EXPECT_TRUE(window->NextSentenceButton()->isEnabled());
  // The sentence shows in the grip panel under the picture.
  ASSERT_NE(window->Frame().SentenceGrip(), nullptr);
  EXPECT_TRUE(window->Frame().SentenceGrip()->isVisible());

  // The sentence follows the position, in and between sentences.
  const struct {
    qint32 ms;
    int sentence;
  } positions[] = {{700, 0}, {2700, 1}, {4900, 2}, {8600, 4}, {6400, 3}};
  window->Action("ActRepMdNone")->trigger();
  for (const auto &at : positions) EXPECT_EQ(SentenceAt(at.ms), at.sentence) << at.ms;

  // Each repeat mode from its action: the player's mode, the button, the
  // pause box and the sentence buttons follow.
  const struct {
    const char *action;
    quint8 mode;
    bool pauseBox;
    bool sentenceButtons;
  } modes[] = {{"ActRepMdSent", 3, true, true},  {"actRepMdAutoPause", 4, false, true},
               {"ActRepMdAB1", 1, false, false}, {"ActRepMdAB2", 2, false, false},
               {"ActRepMdNone", 0, false, true}, {"ActRepMdSent", 3, true, true}};
  for (const auto &row : modes) {
    SCOPED_TRACE(row.action);
    window->MediaPlayer()->GotoTime(false, nullptr, 4500);
    RunMode(row.action);
    EXPECT_EQ(window->RepeatModeButton()->property("tag").toInt(), row.mode);
    if (row.mode != 1 && row.mode != 2) {
      EXPECT_EQ(window->MediaPlayer()->Repeat().RepeatMode, row.mode);
    }
    EXPECT_EQ(!window->RepeatPauseBox()->isHidden(), row.pauseBox);
    EXPECT_EQ(window->NextSentenceButton()->isEnabled(), row.sentenceButtons);
  }
  // Sentence repeat makes the sentence at the position the repeat range.
  EXPECT_EQ(window->MediaPlayer()->Repeat().SectionA, 4000);
  EXPECT_EQ(window->MediaPlayer()->Repeat().SectionB, 5500);

  // The edited subtitle and the position are saved when another file opens.
  TSrtHandle_base *main = SubtitlePool->GetMainHandle();
  ASSERT_NE(main, nullptr);
  const QString mainFile = SubtitlePool->GetMainFileName();
  main->SetRowTimesAndText(0, 0, 1500, QStringLiteral("Edited first"));
  ASSERT_TRUE(main->GetModified());
  window->MediaPlayer()->GotoTime(false, nullptr, 6300);
  window->Transport().MainTick().Tick();
  ASSERT_TRUE(Open(other));
  EXPECT_EQ(answerSave.asked, 1);
  EXPECT_EQ(window->MediaPlayer()->Open().FileName, other);
  EXPECT_EQ(window->MediaPlayer()->Repeat().RepeatMode, 3);  // carried: the new file has a subtitle
  EXPECT_EQ(window->OpenFlow().RecentFiles(), QStringList({other, lesson}));

  // Back to the lesson from the recent list: position restored, mode kept.
  window->OpenFlow().OpenRecentItem(1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(window->MediaPlayer()->Open().FileName, lesson);
  EXPECT_EQ(window->MediaPlayer()->Repeat().RepeatMode, 3);
  EXPECT_TRUE(window->Action("ActRepMdSent")->isChecked());
  const qint32 resumed = window->MediaPlayer()->GetPosition();
  EXPECT_GE(resumed, 6000);
  EXPECT_LT(resumed, 7600);
  EXPECT_EQ(window->OpenFlow().RecentFiles(), QStringList({lesson, other}));
  // The edit came back with the subtitle.
  ASSERT_NE(SubtitlePool->GetMainHandle(), nullptr);
  EXPECT_EQ(SubtitlePool->GetMainFileName(), mainFile);
  EXPECT_EQ(SubtitlePool->GetMainHandle()->GetText(0), QStringLiteral("Edited first"));

  EXPECT_EQ(window->MediaPlayer()->Open().OpenSource,
            TOpenFlow::kOpenDrop);  // recent keeps it
}

TEST_F(OpenFlowTest, FirstOpenWithoutSubtitleStartsInNormalPlay) {
  window->RepeatModeButton()->setProperty("tag", 3);
  ASSERT_TRUE(Open(Lesson("bare", false, false)));
  EXPECT_FALSE(window->MainSubtitleLoaded());
  EXPECT_EQ(window->MediaPlayer()->Repeat().RepeatMode, 0);
  EXPECT_TRUE(window->Action("ActRepMdNone")->isChecked());
  EXPECT_FALSE(window->Action("ActRepMdSent")->isEnabled());
  EXPECT_FALSE(window->NextSentenceButton()->isEnabled());
}

// A broken or empty file must not leave the open flow's flags set: the main
// timer would idle and later requests would be dropped.
// A blank dictation made on a lesson stays beside the lesson's own subtitle: at the next start
// the subtitle with rows leads (bar, waveform, export) and the empty dictation is still at hand.
TEST_F(OpenFlowTest, ABlankDictationLeavesTheLessonsSubtitleInChargeAtTheNextStart) {
  const struct {
    bool srt;
    const char *subtitle;
  } cases[] = {{true, "lesson.srt"}, {false, "lesson.lrc"}};
  for (const auto &row : cases) {
    SCOPED_TRACE(row.subtitle);
    QTemporaryDir folder;
    QFile::copy(tones, folder.filePath("lesson.mp3"));
    Write(folder.filePath(row.subtitle), row.srt ? kLessonSrt : kLessonLrc);
    ASSERT_TRUE(Open(folder.filePath("lesson.mp3")));
    window->Action("Act_dictation_addnew_White")->trigger();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(QFile::exists(folder.filePath("lesson.lrc-rtf")));
    window.reset();  // exit
    window = CreateStartupForms(nullptr, new QWidget());
    ASSERT_TRUE(Open(folder.filePath("lesson.mp3")));
    ASSERT_NE(SubtitlePool->GetMainHandle(), nullptr);
    EXPECT_EQ(SubtitlePool->GetMainFileName().toStdString(),
              folder.filePath(row.subtitle).toStdString());
    EXPECT_EQ(SubtitlePool->GetMainHandle()->GetCount(), 5);
    EXPECT_EQ(SubtitlePool->GetAux1FileName().toStdString(),
              folder.filePath("lesson.lrc-rtf").toStdString());
    EXPECT_EQ(SentenceAt(4700), 2);
    window.reset();
    window = CreateStartupForms(nullptr, new QWidget());
  }
}

TEST_F(OpenFlowTest, FailedAndEmptyOpensLeaveThePlayerUsable) {
  const QString good = Lesson("good", true, false);
  const struct {
    MediaFixtures::Media media;
    const char *name;
  } broken[] = {{MediaFixtures::Media::GarbageMp3, "garbage.mp3"},
                {MediaFixtures::Media::EmptyFile, "empty.mp3"}};
  for (const auto &row : broken) {
    SCOPED_TRACE(row.name);
    const QString path = mediaDir.path() + '/' + row.name;
    QFile::copy(MediaFixtures::file(row.media), path);
    const int failedBefore = openFailedShown;
    const qsizetype messagesBefore = messages.shown().size();
    ASSERT_TRUE(Open(path));
    EXPECT_FALSE(window->MediaPlayer()->Open().Opening());
    EXPECT_FALSE(window->MediaPlayer()->Open().Ready());
    EXPECT_TRUE(openFailedShown > failedBefore || messages.shown().size() > messagesBefore);
    EXPECT_FALSE(MainWindowRigAccess::btnPlay(*window)->isEnabled());
    // A second instance's request is taken now.
    window->OpenFlow().OnWM_OpenMF_cmd(good);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window->MediaPlayer()->Open().FileName, good);
    EXPECT_TRUE(window->MediaPlayer()->Open().Ready());
    EXPECT_TRUE(window->TimerMainEnabled());
    EXPECT_TRUE(PumpUntil([&] { return !window->MediaPlayer()->Open().InputLocked; }, 20000));
  }
  // Requests naming no existing regular file are not taken, and the learner is
  // told which file it was, once.
  for (const QString &path : {mediaDir.path() + "/gone.mp3", mediaDir.path()}) {
    const qsizetype messagesBefore = messages.shown().size();
    window->OpenFlow().OnWM_OpenMF_cmd(path);
    EXPECT_FALSE(MainWindowRigAccess::tmr_fileopen_saveOld(*window)->isActive());
    ASSERT_EQ(messages.shown().size(), messagesBefore + 1);
    EXPECT_EQ(messages.shown().last().text, "This file does not exist!\r\n" + path);
  }
}

// The program closes while the lesson asked for last could not open (a damaged copy, or the sound
// device held by another program): that lesson's record takes nothing of the lesson before it.
// Opened later from a good copy, it shows its own subtitle and note, not the other lesson's, so
// a dictation or a note on it never goes into that lesson's files.
TEST_F(OpenFlowTest, ALessonThatCouldNotOpenTakesNothingOfTheOneBeforeAtTheClose) {
  const QString lesson = Lesson("lesson", true, false);
  Write(mediaDir.filePath("lesson.note.rtf"), "{\\rtf1 lesson's note}");
  ASSERT_TRUE(Open(lesson));
  const QString lessonSrt = SubtitlePool->GetMainFileName();
  ASSERT_FALSE(lessonSrt.isEmpty());
  const QString later = mediaDir.filePath("later.mp3");
  ASSERT_TRUE(QFile::copy(MediaFixtures::file(MediaFixtures::Media::GarbageMp3), later));
  const int failedBefore = openFailedShown;
  ASSERT_TRUE(Open(later));
  ASSERT_GT(openFailedShown, failedBefore) << "the damaged copy is refused";
  ASSERT_TRUE(window->close());
  window.reset();

  ASSERT_TRUE(QFile::remove(later));
  ASSERT_TRUE(QFile::copy(tones, later));
  Write(mediaDir.filePath("later.srt"), kLessonSrt);
  Write(mediaDir.filePath("later.note.rtf"), "{\\rtf1 later's note}");
  window = CreateStartupForms(nullptr, new QWidget());
  ASSERT_TRUE(Open(later));
  ASSERT_TRUE(window->MediaPlayer()->Open().Ready());
  EXPECT_EQ(SubtitlePool->GetMainFileName().toStdString(),
            mediaDir.filePath("later.srt").toStdString());
  auto *note =
      dynamic_cast<TFmNote *>(window->StudyWindows().Find<INoteWindowServices>()->Pane()->Self());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->NotePane().FileName.toStdString(),
            mediaDir.filePath("later.note.rtf").toStdString());
}

// The name the learner gives a file being saved; while the question waits, `meanwhile` runs
// (what reaches the program then, as a later start's lesson).
class SaveNameWhile : public ISaveNameDialog {
 public:
  explicit SaveNameWhile(std::function<QString()> meanwhile)
      : m_meanwhile(std::move(meanwhile)), m_previous(SetSaveNameDialog(this)) {}
  ~SaveNameWhile() override { SetSaveNameDialog(m_previous); }
  QString AskFileName(const Request &) override { return m_meanwhile(); }
  QString UserName() override { return {}; }

 private:
  std::function<QString()> m_meanwhile;
  ISaveNameDialog *m_previous;
};

// The learner cuts lesson A's sentences from its waveform in the generator, and while the
// generator asks for the file's name a later start hands lesson B over. The new sentence list
// goes to lesson A, whose study record names it; lesson B opens once the generator is closed,
// with its own subtitle, not lesson A's new one.
TEST_F(OpenFlowTest, ALessonHandedOverWhileTheGeneratorWorksOpensOnceItIsClosed) {
  const QString lesson = Lesson("lesson", true, false);
  const QString later = Lesson("later", true, false);
  const QString timeline = mediaDir.filePath("lesson.cut.srt");
  ASSERT_TRUE(Open(lesson));
  auto *link = window->StudyWindows().Find<TGeneratorLink>();
  ASSERT_NE(link, nullptr);
  TFmQZDxSrt_Center &generator = link->Generator();
  ASSERT_EQ(generator.GenerateWaveForm(lesson, mediaDir.path(), false, true, 0, 0),
            TWaveformJob::kDone);
  // A first cut takes the name the generator proposes; the next one asks, as that file is there.
  ASSERT_TRUE(generator.GenerateAutoSrt());
  bool asked = false;
  SaveNameWhile name([&] {
    asked = true;
    window->OpenFlow().OnWM_OpenMF_cmd(later);
    // Until no open runs: lesson B waits, or has opened.
    PumpUntil([&] { return MainWindowRigAccess::openIdle(*window); }, 20000);
    return timeline;
  });
  QTimer::singleShot(0, window.get(), [&] {
    if (QApplication::activeModalWidget() == &generator) generator.GenerateAutoSrt();
    generator.close();
  });
  window->Action(QStringLiteral("ActWForm_generator"))->trigger();
  ASSERT_TRUE(asked);
  ASSERT_TRUE(QFile::exists(timeline));
  ASSERT_TRUE(
      PumpUntil([&] { return !OpenRunning() && window->MediaPlayer()->Open().Ready(); }, 20000));
  EXPECT_EQ(window->MediaPlayer()->Open().FileName.toStdString(), later.toStdString());
  EXPECT_EQ(SubtitlePool->GetMainFileName().toStdString(),
            mediaDir.filePath("later.srt").toStdString());
  TFOptsIO_Mgr records;
  records.SetDataDir(FileOptsDataFile);
  TMediaFileOptions record;
  records.Load(record, lesson, QString());
  EXPECT_EQ(record.MainSubFile.toStdString(), timeline.toStdString());
}

// The learner begins a dictation on a lesson without a subtitle, which opens the lesson again a
// little later to take it, and right then drops another lesson: the lesson dropped opens and
// stays, with its own subtitle; the lesson before does not come back after it.
TEST_F(OpenFlowTest, ALessonDroppedAsTheOneBeforeTakesItsNewDictationStays) {
  const QString bare = Lesson("bare", false, false);
  const QString later = Lesson("later", true, false);
  ASSERT_TRUE(Open(bare));
  // The dropped lesson's open waits longer than the lesson before takes to ask to open again.
  MainWindowRigAccess::tmr_fileopen_saveOld(*window)->setInterval(3000);
  window->Action("Act_dictation_addnew_White")->trigger();
  ASSERT_TRUE(QFile::exists(mediaDir.filePath("bare.lrc-rtf")));
  window->OpenFlow().OpenDroppedFiles({later});
  ASSERT_TRUE(
      PumpUntil([&] { return !MainWindowRigAccess::tmrReopenMedia(*window)->isActive(); }, 20000));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(window->MediaPlayer()->Open().FileName.toStdString(), later.toStdString());
  EXPECT_EQ(SubtitlePool->GetMainFileName().toStdString(),
            mediaDir.filePath("later.srt").toStdString());
}

// The open state through each kind of open, and the one media path that the
// player, the current-media service and the study project agree on after it.
TEST_F(OpenFlowTest, OpenStateAndMediaPathThroughEachKindOfOpen) {
  const QString first = Lesson("first", true, false);
  const QString second = Lesson("second", false, false);
  const QString garbage = mediaDir.path() + "/garbage.mp3";
  QFile::copy(MediaFixtures::file(MediaFixtures::Media::GarbageMp3), garbage);
  const QString empty = mediaDir.path() + "/empty.mp3";
  QFile::copy(MediaFixtures::file(MediaFixtures::Media::EmptyFile), empty);

  struct Row {
    const char *name;
    QString path;
    QString secondDuringFirst;  // dropped while the first is being opened
    TOpenPhase phase;
    QString media;  // the path everyone answers afterwards
  } rows[] = {
      {"a real open", first, {}, TOpenPhase::Ready, first},
      {"a failed open", garbage, {}, TOpenPhase::Idle, garbage},
      {"a zero-length file", empty, {}, TOpenPhase::Idle, empty},
      {"a second open during the first", first, second, TOpenPhase::Ready, second},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TOpenPhase seenWhileOpening = TOpenPhase::Idle;
    QTimer dropper;
    if (!row.secondDuringFirst.isEmpty()) {
      dropper.setInterval(0);
      QObject::connect(&dropper, &QTimer::timeout, [&] {
        if (window->MediaPlayer()->Open().Phase != TOpenPhase::Opening) return;
        seenWhileOpening = window->MediaPlayer()->Open().Phase;
        dropper.stop();
        window->OpenFlow().OpenDroppedFiles({row.secondDuringFirst});
      });
      dropper.start();
    }
    const int failedBefore = openFailedShown;
    const qsizetype messagesBefore = messages.shown().size();
    ASSERT_TRUE(Open(row.path));
    // The learner is told of an open that does not play.
    EXPECT_EQ(openFailedShown > failedBefore || messages.shown().size() > messagesBefore,
              row.phase == TOpenPhase::Idle);
    if (!row.secondDuringFirst.isEmpty()) {
      EXPECT_EQ(seenWhileOpening, TOpenPhase::Opening) << "the drop came while opening";
      ASSERT_TRUE(Settle());
    }
    const TOpenState &open = window->MediaPlayer()->Open();
    EXPECT_EQ(int(open.Phase), int(row.phase));
    EXPECT_EQ(open.Ready(), row.phase == TOpenPhase::Ready);
    EXPECT_FALSE(open.Opening());
    EXPECT_EQ(window->TimerMainEnabled(), row.phase == TOpenPhase::Ready);
    EXPECT_EQ(open.FileName, row.media);
    EXPECT_EQ(CurrentMediaFile(), row.media);
    EXPECT_EQ(window->MediaFileOptions()->Record.MediaFile, row.media);
  }
  // The phases compare in their order.
  EXPECT_LT(TOpenPhase::Idle, TOpenPhase::Requested);
  EXPECT_LT(TOpenPhase::Requested, TOpenPhase::Opening);
  EXPECT_LT(TOpenPhase::Opening, TOpenPhase::Ready);
}

// The Flash control tells it has loaded the movie while the file is still being opened: the open
// goes on once that step is through, and the movie plays.
TEST_F(OpenFlowTest, AFlashMovieOpensAndPlays) {
  const QString movie =
      MakeAudioFile("engines-flv-12fps-sine440-mp3-3s.swf",
                    {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=12:duration=3", "-f", "lavfi",
                     "-i", "sine=frequency=440:sample_rate=22050:duration=3", "-c:v", "flv1",
                     "-c:a", "libmp3lame", "-b:a", "64k", "-f", "swf"});
  ASSERT_FALSE(movie.isEmpty()) << "ffmpeg could not write the movie";
  const QString lesson = mediaDir.filePath("movie.swf");
  ASSERT_TRUE(QFile::copy(movie, lesson));
  ASSERT_TRUE(Open(lesson));
  Tmp_base &player = *window->MediaPlayer();
  EXPECT_EQ(player.Engine(), kEngineFlash);
  EXPECT_TRUE(player.Open().Ready());
  EXPECT_EQ(player.Open().FileName, lesson);
  EXPECT_TRUE(PumpUntil([&] { return player.IsPlaying() && player.GetPosition() > 0; }, 20000));
}

// A study window's step of the main tick that lets events run (as fitting the
// subtitle bar does) and, once given a request, asks for a lesson there.
class PumpingFollower : public IStudyWindow {
 public:
  void PositionChanged(qint32) override {
    if (!ask) return;
    std::exchange(ask, nullptr)();
    QCoreApplication::processEvents();
  }
  std::function<void()> ask;
};

// Joined to the window for its scope.
class Joined {
 public:
  Joined(TStudyWindowRegistry &study, IStudyWindow &window) : m_study(study), m_window(window) {
    m_study.Register(m_window);
  }
  ~Joined() { m_study.Unregister(m_window); }

 private:
  TStudyWindowRegistry &m_study;
  IStudyWindow &m_window;
};

// A lesson asked for while the main tick lets events run (a later start's
// file, a drop, a recent or favourite entry) waits for the tick's end: the
// lesson playing plays on meanwhile, then the lesson asked for opens in its
// turn and plays, and the one before keeps its place in its record.
TEST_F(OpenFlowTest, ALessonAskedForInsideTheTicksPumpOpensInItsTurn) {
  const QString asked = Lesson("asked", true, false);
  const QString playing = Lesson("playing", true, false);
  const struct {
    const char *source;
    std::function<void()> ask;
  } sources[] = {
      {"handed over", [&] { window->OpenFlow().OnWM_OpenMF_cmd(asked); }},
      {"dropped", [&] { window->OpenFlow().OpenDroppedFiles({asked}); }},
      {"from the recent list", [&] { window->OpenFlow().OpenRecentItem(1); }},
      {"from the favourite folders", [&] { window->OpenFlow().OpenFavouriteFile(asked); }},
  };
  PumpingFollower follower;
  Joined joined(window->StudyWindows(), follower);
  Tmp_base &player = *window->MediaPlayer();
  for (const auto &source : sources) {
    SCOPED_TRACE(source.source);
    ASSERT_TRUE(Open(asked));
    ASSERT_TRUE(Open(playing));
    RunMode("ActRepMdNone");
    player.GotoTime(true, nullptr, 2500);
    ASSERT_TRUE(
        PumpUntil([&] { return player.IsPlaying() && player.GetPosition() > 2600; }, 10000));
    follower.ask = source.ask;
    window->Transport().MainTick().Tick();
    ASSERT_FALSE(follower.ask) << "the tick did not run";
    EXPECT_EQ(player.Open().FileName, playing) << "the open began inside the tick";
    EXPECT_TRUE(player.IsPlaying()) << "the lesson playing was left paused";
    EXPECT_TRUE(window->TimerMainEnabled()) << "the main tick was left off";
    ASSERT_TRUE(PumpUntil([&] { return player.Open().FileName == asked; }, 20000))
        << "the lesson asked for never opened";
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(player.Open().Ready());
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(window->TimerMainEnabled());
    TFOptsIO_Mgr records;
    records.SetDataDir(FileOptsDataFile);
    TMediaFileOptions record;
    records.Load(record, playing, QString());
    EXPECT_TRUE(record.Found);
    EXPECT_GE(record.LastPositionMs, 2600);
  }
  EXPECT_TRUE(messages.shown().isEmpty()) << messages.texts().join('\n').toStdString();
}

// The learner keeps the lesson when asked about its changed subtitle: it plays
// on from where it was, and nothing is left to open later.
TEST_F(OpenFlowTest, CancellingTheSaveQuestionLeavesTheLessonPlaying) {
  class Cancel : public IConfirmSavePresenter {
   public:
    int AskSave(const QString &) override {
      ++asked;
      return kSaveAnswerCancel;
    }
    int asked = 0;
  } cancel;
  const QString lesson = Lesson("kept", true, false);
  ASSERT_TRUE(Open(lesson));
  RunMode("ActRepMdNone");
  TSrtHandle_base *main = SubtitlePool->GetMainHandle();
  ASSERT_NE(main, nullptr);
  main->SetText(1, QStringLiteral("Edited second"));
  main->SetModified(true);
  Tmp_base &player = *window->MediaPlayer();
  player.GotoTime(true, nullptr, 2500);
  ASSERT_TRUE(PumpUntil([&] { return player.IsPlaying(); }, 10000));
  SetConfirmSavePresenter(&cancel);
  window->OpenFlow().OpenDroppedFiles({Lesson("next", false, false)});
  SetConfirmSavePresenter(&answerSave);
  EXPECT_EQ(cancel.asked, 1);
  ASSERT_TRUE(Settle());
  PumpFor(700);  // past the open's second step, had it begun
  EXPECT_EQ(player.Open().FileName, lesson);
  EXPECT_TRUE(player.Open().Ready());
  EXPECT_TRUE(player.IsPlaying()) << "the lesson was left paused";
  EXPECT_TRUE(window->TimerMainEnabled());
  EXPECT_TRUE(main->GetModified());
  EXPECT_EQ(answerSave.asked, 0);
}

TEST_F(OpenFlowTest, FailingSaveKeepsTheEditsAndTheOldMedia) {
  const QString lesson = Lesson("kept", true, false);
  ASSERT_TRUE(Open(lesson));
  TSrtHandle_base *main = SubtitlePool->GetMainHandle();
  ASSERT_NE(main, nullptr);
  const QString mainFile = SubtitlePool->GetMainFileName();
  main->SetText(1, QStringLiteral("Edited second"));
  main->SetModified(true);
  const QString next = Lesson("next", false, false);
  {
    FileSizeLimit diskFull(64);
    window->OpenFlow().OpenDroppedFiles({next});
    ASSERT_TRUE(Settle());
  }
  EXPECT_EQ(answerSave.asked, 1);
  EXPECT_EQ(window->MediaPlayer()->Open().FileName, lesson);
  EXPECT_TRUE(window->MediaPlayer()->Open().Ready());
  EXPECT_TRUE(window->TimerMainEnabled());
  EXPECT_EQ(SubtitlePool->GetMainHandle(), main);
  EXPECT_TRUE(main->GetModified());
  EXPECT_EQ(main->GetText(1), QStringLiteral("Edited second"));
  ASSERT_FALSE(messages.shown().isEmpty());
  EXPECT_TRUE(messages.shown().last().text.contains(mainFile));
  QFile onDisk(mainFile);
  ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
  EXPECT_EQ(onDisk.readAll(), QByteArray(kLessonSrt));
}

TEST_F(OpenFlowTest, RefusedKindsLeaveThePlayingMediaAlone) {
  const QString lesson = Lesson("playing", true, false);
  ASSERT_TRUE(Open(lesson));
  for (const char *name : {"disc.vob", "disc.IFO", "Track01.cda"}) {
    Write(mediaDir.path() + '/' + name, "x");
    window->OpenFlow().OpenDroppedFiles({mediaDir.path() + '/' + name});
    EXPECT_FALSE(MainWindowRigAccess::tmr_fileopen_saveOld(*window)->isActive());
  }
  ASSERT_EQ(messages.shown().size(), 3);
  EXPECT_EQ(messages.shown().at(0).text, " Dvd file( *.Vob ) is not supported in this version! ");
  EXPECT_EQ(messages.shown().at(1).text, " Dvd file( *.Ifo ) is not supported in this version! ");
  EXPECT_EQ(messages.shown().at(2).text, "Audio CDs are not available on this system.");
  EXPECT_EQ(window->MediaPlayer()->Open().FileName, lesson);
}

// A name that leads to no file (a lesson moved since it was listed, dropped
// or handed over by a second start) is told as missing, not as a file the
// player can't read, and the lesson open stays.
TEST_F(OpenFlowTest, AMissingFileIsToldAsMissingAndTheLessonStays) {
  const QString lesson = Lesson("playing", true, false);
  ASSERT_TRUE(Open(lesson));
  const struct {
    const char *source;
    std::function<void(const QString &)> open;
  } sources[] = {
      {"dropped", [this](const QString &path) { window->OpenFlow().OpenDroppedFiles({path}); }},
      {"handed over", [this](const QString &path) { window->OpenFlow().OnWM_OpenMF_cmd(path); }},
      {"from the favourite folders",
       [this](const QString &path) { window->OpenFlow().OpenFavouriteFile(path); }},
  };
  for (const auto &source : sources)
    for (const QString &path : {mediaDir.path() + "/moved.mp3", mediaDir.path()}) {
      SCOPED_TRACE(std::string(source.source) + " " + path.toStdString());
      const qsizetype messagesBefore = messages.shown().size();
      source.open(path);
      EXPECT_FALSE(MainWindowRigAccess::tmr_fileopen_saveOld(*window)->isActive());
      ASSERT_TRUE(Settle());
      EXPECT_EQ(openFailedShown, 0);
      ASSERT_EQ(messages.shown().size(), messagesBefore + 1);
      EXPECT_EQ(messages.shown().last().text, "This file does not exist!\r\n" + path);
      EXPECT_EQ(window->MediaPlayer()->Open().FileName, lesson);
      EXPECT_TRUE(window->MediaPlayer()->Open().Ready());
    }
}

TEST_F(OpenFlowTest, CompanionAndLinkFilesOpenTheirMedia) {
  const QString lesson = Lesson("bysub", true, false);
  ASSERT_TRUE(Open(mediaDir.path() + "/bysub.srt"));
  EXPECT_EQ(window->MediaPlayer()->Open().FileName, lesson);
  EXPECT_EQ(CurrentMediaFile(), lesson);
  // A ".lnk" link leads to its target; a plainly linked media keeps its own
  // name, so its subtitles are found beside it.
  const QString shortcut = mediaDir.path() + "/shortcut.lnk";
  ASSERT_TRUE(QFile::link(Lesson("target", false, false), shortcut));
  ASSERT_TRUE(Open(shortcut));
  EXPECT_EQ(window->MediaPlayer()->Open().FileName, mediaDir.path() + "/target.mp3");
  const QString linked = mediaDir.path() + "/linked.mp3";
  ASSERT_TRUE(QFile::link(tones, linked));
  Write(mediaDir.path() + "/linked.srt", kLessonSrt);
  ASSERT_TRUE(Open(linked));
  EXPECT_EQ(window->MediaPlayer()->Open().FileName, linked);
  EXPECT_TRUE(window->MainSubtitleLoaded());
}

// A sentence is never cut: the bar fits its text into the room of its place,
// with smaller type when a long sentence needs it, and takes the room the
// window gives it when it grows.
TEST_F(OpenFlowTest, TheSubtitleBarShowsALongSentenceWhole) {
  ASSERT_TRUE(Open(Lesson("lesson", true, false)));
  ASSERT_TRUE(window->MainSubtitleLoaded()) << window->MediaPlayer()->Open().FileName.toStdString();
  window->MediaPlayer()->SetLocked(true);  // the bar stays on the sentence shown
  TSrtHandle_base *main = SubtitlePool->GetMainHandle();
  ASSERT_NE(main, nullptr);
  const QString sentence = QStringLiteral(
      "On Saturday morning I got up early, made a big breakfast for the whole family, and then "
      "we drove to the lake to swim before the crowds arrived for the weekend.");
  main->SetText(0, sentence);
  main->SetRawText(0, sentence);
  QWidget *grip = window->Frame().SentenceGrip();
  const auto shownWhole = [&](const char *when) {
    SCOPED_TRACE(when);
    window->SubtitleBar()->ShowSentence(0, true);
    PumpFor(50);
    auto *label = qobject_cast<QLabel *>(window->SubtitleBar()->Agent().Active());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), sentence);
    QWidget *home = grip->parentWidget();
    const QRect inHome(label->mapTo(home, QPoint(0, 0)), label->size());
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "the label cuts its text";
    EXPECT_LE(inHome.bottom(), home->height() - 1) << "the panel cuts the label";
    EXPECT_GE(grip->width(), home->width() - 2);
    EXPECT_GE(label->font().pointSize(), 14);
  };
  shownWhole("default layout");
  const int widthBefore = grip->width();
  const int controlsWidth = window->LayoutPanels()->PnlCtr->width();
  window->resize(window->width() + 600, window->height() + 300);
  PumpFor(100);
  shownWhole("window grown");
  EXPECT_EQ(grip->width(), widthBefore + 600) << "the bar's place takes the whole widening";
  EXPECT_EQ(window->LayoutPanels()->PnlCtr->width(), controlsWidth);
  window->resize(window->width() - 600, window->height() - 300);
  PumpFor(100);
  shownWhole("window shrunk back");
  EXPECT_EQ(grip->width(), widthBefore);
  window->MediaPlayer()->SetLocked(false);
}

// The pause key pauses and plays again, press after press: the sound comes
// back and the position moves on.
TEST_F(OpenFlowTest, ThePauseKeyPausesAndResumes) {
  ASSERT_TRUE(Open(Lesson("lesson", true, false)));
  window->Action("ActRepMdNone")->trigger();
  constexpr qint32 kPauseKey = 1524 + 453;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    window->HotKeyPress(kPauseKey);
    EXPECT_TRUE(PumpUntil([&] { return window->MediaPlayer()->IsPaused(); }, 20000));
    window->HotKeyPress(kPauseKey);
    EXPECT_TRUE(PumpUntil([&] { return window->MediaPlayer()->IsPlaying(); }, 20000));
    const qint32 resumedAt = window->MediaPlayer()->GetPosition();  // a little before the pause
    EXPECT_TRUE(PumpUntil([&] { return window->MediaPlayer()->GetPosition() > resumedAt; }, 20000));
  }
}

TEST_F(OpenFlowTest, RecentListHoldsTenDistinctPaths) {
  QStringList opened;
  for (int i = 0; i < 12; ++i) {
    window->MediaPlayer()->SetFileName(QStringLiteral("/media/f%1.mp3").arg(i));
    window->OpenFlow().AddToRecentList();
  }
  window->MediaPlayer()->SetFileName(QStringLiteral("/MEDIA/F5.MP3"));
  window->OpenFlow().AddToRecentList();
  const QStringList recent = window->OpenFlow().RecentFiles();
  ASSERT_EQ(recent.size(), 10);
  EXPECT_EQ(recent.first(), "/MEDIA/F5.MP3");
  EXPECT_EQ(recent.filter("f5", Qt::CaseInsensitive).size(), 1);
  EXPECT_EQ(recent.at(1), "/media/f11.mp3");
  EXPECT_TRUE(recent.contains("/media/f2.mp3"));  // f5 moved up, so only f0 and f1 fell off
  EXPECT_FALSE(recent.contains("/media/f1.mp3"));
  EXPECT_EQ(window->Menu("MuReopenBase")->actions().size(), 10);
  EXPECT_EQ(window->Menu("MuReopenBase")->actions().at(0)->objectName(), "FmSvPReopenSub0");
}

TEST_F(OpenFlowTest, ServicesOfTheWindow) {
  // The speed bar drives the player and the label.
  MainWindowRigAccess::TkbarSpeed(*window)->setEnabled(true);
  MainWindowRigAccess::TkbarSpeed(*window)->setValue(51);
  EXPECT_EQ(MainWindowRigAccess::LbSpeed(*window)->text(), " 0.75 ");
  window->Action("actPlay_speeddefault")->setEnabled(true);
  window->Action("actPlay_speeddefault")->trigger();
  EXPECT_EQ(MainWindowRigAccess::TkbarSpeed(*window)->value(), 100);
  EXPECT_EQ(MainWindowRigAccess::LbSpeed(*window)->text(), " 1.00 ");

  // Volume clicks off the thumb step by five and stay within the bar; the
  // program's output level follows (what the learner hears), drags included.
  MainWindowRigAccess::tbarVolume(*window)->setEnabled(true);
  MainWindowRigAccess::tbarVolume(*window)->setSliderDown(true);
  MainWindowRigAccess::tbarVolume(*window)->setSliderPosition(40);
  MainWindowRigAccess::tbarVolume(*window)->setSliderDown(false);
  EXPECT_EQ(WaveOutMixer::Volume(), 40);
  const struct {
    int position;
    bool offThumb;
    bool right;
    int volume;
  } clicks[] = {{253, true, true, 255}, {100, true, false, 95}, {100, false, true, 100}};
  for (const auto &click : clicks) {
    MainWindowRigAccess::tbarVolume(*window)->setValue(click.position);
    window->Transport().tbarVolumeMouseDownEx(click.offThumb);
    window->Transport().tbarVolumeMouseUpEx(true, click.right);
    EXPECT_EQ(MainWindowRigAccess::tbarVolume(*window)->value(), click.volume) << click.position;
    EXPECT_EQ(MainWindowRigAccess::tbarVolume(*window)->property("tag").toInt(), click.volume);
    EXPECT_EQ(WaveOutMixer::Volume(), click.volume);
  }
  WaveOutMixer::SetVolume(WaveOutMixer::kFullVolume);

  // File kinds by extension.
  const struct {
    const char *file;
    bool rm, real, swf, mp3;
  } kinds[] = {{"/a/x.rm", true, true, false, false},
               {"/a/x.RMVB", false, true, false, false},
               {"/a/x.swf", false, false, true, false},
               {"/a/x.Mp3", false, false, false, true}};
  for (const auto &kind : kinds) {
    window->MediaPlayer()->SetFileName(QLatin1String(kind.file));
    window->OpenFlow().SetFileKindFlags();
    const TMediaKind &flags = window->MediaPlayer()->Kind();
    EXPECT_EQ(flags.IsRm, kind.rm) << kind.file;
    EXPECT_EQ(flags.IsRealFamily, kind.real) << kind.file;
    EXPECT_EQ(flags.IsSwf, kind.swf) << kind.file;
    EXPECT_EQ(flags.IsMp3, kind.mp3) << kind.file;
  }

  // Audio streams: the menu shows the streams there are, named or numbered.
  window->OpenFlow().ShowAudioStreamMenu(3, {"eng", ""});
  EXPECT_TRUE(window->Action("Act_AStream_Base")->isVisible());
  EXPECT_TRUE(window->Action("Act_AStream_2")->isVisible());
  EXPECT_FALSE(window->Action("Act_AStream_3")->isVisible());
  EXPECT_EQ(window->Action("Act_AStream_0")->text(), "eng");
  EXPECT_EQ(window->Action("Act_AStream_1")->text(), "2");
  window->OpenFlow().SetAudioStream(-1, false);
  EXPECT_TRUE(window->Action("Act_AStream_0")->isChecked());
  window->OpenFlow().SetChannel(2, false);
  EXPECT_TRUE(window->Action("Act_channel_Right")->isChecked());

  // Hide-all hides the three lines, then shows them again.
  window->Transport().ActHideSubtAllExecute();
  EXPECT_TRUE(window->HideMainSubtitleButton()->isChecked());
  EXPECT_TRUE(window->Action("ActHideSubtAux2")->isChecked());
  window->Transport().SetHideMainSubtitle(false);
  EXPECT_FALSE(window->HideAux1SubtitleButton()->isChecked());
}

// A wait for a main timer that never finishes ends after its time-out.
TEST_F(OpenFlowTest, WaitForTheMainTimerEndsAfterItsTimeOut) {
  BusyFlag &tickGuard = window->Transport().MainTick().Guard();
  auto tick = std::make_unique<BusyGuard>(tickGuard);
  EXPECT_TRUE(window->Transport().MainTick().Busy());
  QElapsedTimer waited;
  waited.start();
  window->Transport().MainTick().WaitFree(3000);
  EXPECT_GE(waited.elapsed(), 2500);   // timers may fire a little early
  EXPECT_LT(waited.elapsed(), 12000);  // not much later either, even on a slow machine
  EXPECT_FALSE(window->Transport().MainTick().WaitFree(50));

  QTimer::singleShot(100, [&tick] { tick.reset(); });
  waited.restart();
  EXPECT_TRUE(window->Transport().MainTick().WaitFree(60000));
  EXPECT_LT(waited.elapsed(), 30000) << "waited for the time-out, not for the tick's end";
  EXPECT_FALSE(window->Transport().MainTick().Busy());
}

// The viewer shows the open lesson, seeks on a tag click and is built
// afresh by the next open.
TEST_F(OpenFlowTest, TheViewerFollowsEachOpenedLesson) {
  ASSERT_TRUE(Open(Lesson("lesson", true, true)));
  auto *link = window->StudyWindows().Find<TSrtViewerLink>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Window(), nullptr) << "made on first use";
  window->Action(QStringLiteral("ActShowSrtViewer"))->trigger();
  ASSERT_NE(link->Window(), nullptr);
  TSrtViewerText &text = link->Window()->Text();
  EXPECT_TRUE(text.Editor()->text().contains("Third tone"));
  TSrtViewer *engine = text.Engine();
  const int tag = engine->TagRanges[2].first + 2;
  // Paused, so the position read is where the click went, not where play has got to since.
  window->MediaPlayer()->PauseByUser(nullptr);
  text.Editor()->setSelection(tag, tag);
  link->Window()->OnEditorMouseDown(Qt::LeftButton, {}, {});
  EXPECT_NEAR(window->MediaPlayer()->GetPosition(), 4000, 100);
  const int toggle = int(text.Editor()->text().indexOf(" e- "));
  text.Editor()->setSelection(toggle + 3, toggle + 3);
  link->Window()->OnEditorMouseDown(Qt::LeftButton, {}, {});
  ASSERT_FALSE(text.Editor()->text().contains("First tone"));

  ASSERT_TRUE(Open(Lesson("other", true, false)));
  EXPECT_TRUE(text.Editor()->text().contains("First tone")) << "built afresh";
  EXPECT_EQ(text.ShownRows().size(), 5);
}

// The subtitle manager and the options window find the docked viewer through
// the main window: a new main subtitle and a new background show in it.
TEST_F(OpenFlowTest, TheViewerFollowsASubtitleSwitchAndItsOptions) {
  ASSERT_TRUE(Open(Lesson("lesson", true, false)));
  window->Action(QStringLiteral("ActLout_SrtVw"))->trigger();
  auto *link = window->StudyWindows().Find<TSrtViewerLink>();
  ASSERT_TRUE(link && link->Window());
  TSrtViewerText &text = link->Window()->Text();
  ASSERT_TRUE(text.Editor()->text().contains("First tone"));

  const QString german = mediaDir.path() + "/lesson.de.lrc";
  Write(german, kLessonLrc);
  window->Subtitles()->OpenSubtFile(german, true);
  EXPECT_TRUE(text.Editor()->text().contains("Erster Ton"));
  EXPECT_FALSE(text.Editor()->text().contains("First tone"));

  TFmOptions *options = window->OptionsWindow();
  options->clBx_rhSrtVwr->SetSelected(0x0000FF);  // 0x00BBGGRR: red
  options->clBx_rhSrtVwrChange();
  EXPECT_EQ(link->Window()->View().palette().color(QPalette::Base), QColor(Qt::red));
}

// A window of a kind the main window never names follows the sentences
// through the registry: each sentence it hears is the bar's cursor, index,
// text and section of one row, and the player already stands in it.
class SentenceFollower : public IStudyWindow {
 public:
  explicit SentenceFollower(Tmp_base &player) : m_player(player) {}
  void SentenceStarted(qint32 t, const TSentenceCursor &sentence, bool subtitleLoaded) override {
    heard.push_back({t, sentence.Index(), sentence.Text(), sentence.StartMs(), sentence.EndMs(),
                     m_player.GetPosition(), subtitleLoaded});
  }
  struct THeard {
    qint32 t;
    int index;
    QString text;
    qint32 startMs, endMs, positionMs;
    bool subtitleLoaded;
  };
  QList<THeard> heard;

 private:
  Tmp_base &m_player;
};

TEST_F(OpenFlowTest, AWindowFollowingPlaybackHearsEachSentenceFromTheCursor) {
  ASSERT_TRUE(Open(Lesson("lesson", true, false)));
  RunMode("ActRepMdNone");
  SentenceFollower follower(*window->MediaPlayer());
  window->StudyWindows().Register(follower);
  window->MediaPlayer()->GotoTime(true, nullptr, 1700);
  const bool reached = PumpUntil(
      [&] { return !follower.heard.isEmpty() && follower.heard.last().index >= 2; }, 30000);
  window->StudyWindows().Unregister(follower);
  ASSERT_TRUE(reached) << "the tick never told of the third sentence";
  const QStringList texts = {"First tone", "Second tone", "Third tone", "Fourth tone",
                             "Fifth tone"};
  for (const SentenceFollower::THeard &h : follower.heard) {
    SCOPED_TRACE(h.index);
    ASSERT_GE(h.index, 0);
    ASSERT_LT(h.index, texts.size());
    EXPECT_EQ(h.text, texts[h.index]);
    EXPECT_EQ(h.startMs, 2000 * h.index);
    EXPECT_EQ(h.endMs, 2000 * h.index + 1500);
    EXPECT_GE(h.t, h.startMs);
    EXPECT_LE(h.t, h.endMs);
    EXPECT_GE(h.positionMs, h.startMs - 50);
    EXPECT_TRUE(h.subtitleLoaded);
  }
  EXPECT_EQ(window->SubtitleBar()->Cursor().Index(), follower.heard.last().index);
}

// The study windows' commands whose rules depend on the media follow each
// open; a command the open flow sets itself is left to it.
TEST_F(OpenFlowTest, StudyCommandsFollowTheOpenedMedia) {
  const struct {
    const char *name;
    bool subtitle;
  } rows[] = {{"lesson", true}, {"bare", false}, {"other", true}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(Open(Lesson(row.name, row.subtitle, false)));
    EXPECT_EQ(window->Action(QStringLiteral("ActShowSrtViewer"))->isEnabled(), row.subtitle);
    EXPECT_TRUE(window->Action(QStringLiteral("ActWForm_generator"))->isEnabled());
    EXPECT_TRUE(window->Action(QStringLiteral("Act_dictation_addnew_byWform"))->isEnabled());
  }
  QAction *article = window->Action(QStringLiteral("actdict_profileArticle"));
  article->setEnabled(false);
  window->StudyWindows().ApplyRules();
  EXPECT_FALSE(article->isEnabled()) << "no rule of its window: left as the program set it";
  QAction *viewer = window->Action(QStringLiteral("ActShowSrtViewer"));
  viewer->setEnabled(false);
  window->StudyWindows().ApplyRules();
  EXPECT_TRUE(viewer->isEnabled()) << "its rule: a main subtitle is loaded";
}

// Each entry that cuts sentences from the waveform opens the generator on its timeline page for
// what it makes: the dictation entry a dictation, the subtitle editor's a subtitle (the kind last
// chosen when it is one), the File menu's the kind last chosen.
TEST_F(OpenFlowTest, EachEntryFromTheWaveformOpensTheGeneratorForWhatItMakes) {
  const quint8 saved = CurrentProgType;
  CurrentProgType = 7;
  window->ProgTypes().Apply(true);
  ASSERT_TRUE(Open(Lesson("lesson", true, false)));
  auto *link = window->StudyWindows().Find<TGeneratorLink>();
  ASSERT_NE(link, nullptr);
  TFmQZDxSrt_Center &generator = link->Generator();
  using K = TimelineKind;
  const struct {
    const char *action;
    TimelineKind shown;
    std::optional<TimelineKind> chosen;  // the learner's choice before leaving
  } rows[] = {
      {"Act_dictation_addnew_byWform", K::LrcRtf, {}},
      {"Act_editSub_addnew_byWform", K::Lrc, K::Srt},
      {"actPlay_autoGenSub_byWform", K::Srt, K::LrcRtf},
      {"Act_File_addnew_byWform", K::LrcRtf, {}},
      {"actPlay_autoGenSub_byWform", K::Lrc, {}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.action);
    std::optional<TimelineKind> shown;
    QWidget *page = nullptr;
    QTimer::singleShot(0, window.get(), [&] {
      if (QApplication::activeModalWidget() != &generator) return;
      shown = generator.SelectedKind();
      page = generator.pageCntr->currentWidget();
      QComboBox *kinds = generator.cbox_GenSubtType;
      for (int i = 0; row.chosen && i < kinds->count(); ++i)
        if (TimelineKindOfText(kinds->itemText(i)) == *row.chosen) kinds->setCurrentIndex(i);
      generator.close();
    });
    QAction *action = window->Action(QLatin1String(row.action));
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(page, generator.tabAx);
  }
  CurrentProgType = saved;
}

// The waveform goes under the picture only when there is one: for a lesson without a picture
// that place, hidden with the picture, is not offered.
TEST_F(OpenFlowTest, TheWaveformGoesUnderThePictureOnlyWhenThereIsOne) {
  window->resize(1000, 700);
  window->show();
  const TMainLayoutPanels &p = *window->LayoutPanels();
  QAction *underPicture = window->Action(QStringLiteral("ActWFormPlace1"));
  ASSERT_TRUE(Open(Lesson("lesson", true, false)));
  EXPECT_FALSE(underPicture->isEnabled());
  const QString video = mediaDir.path() + "/film.mp4";
  QFile::copy(MediaFixtures::file(MediaFixtures::Media::VideoMp4), video);
  ASSERT_TRUE(Open(video));
  ASSERT_TRUE(underPicture->isEnabled());
  if (!window->Action(QStringLiteral("ActShowWform"))->isChecked())
    window->Action(QStringLiteral("ActShowWform"))->trigger();
  underPicture->trigger();
  EXPECT_TRUE(p.PanelFilm->isAncestorOf(p.PnlWformMain));
  EXPECT_TRUE(p.PnlWformMain->isVisible());
}

// What the learner put under the picture shows in its default place while a
// lesson without a picture is open, and goes back under the picture, the
// choice still checked, when the next lesson has one.
TEST_F(OpenFlowTest, WhatSitsUnderThePictureShowsWhileThereIsNone) {
  window->resize(1000, 700);
  window->show();
  const TMainLayoutPanels &p = *window->LayoutPanels();
  const QString audio = Lesson("lesson", true, false);
  const QString video = mediaDir.path() + "/film.mp4";
  QFile::copy(MediaFixtures::file(MediaFixtures::Media::VideoMp4), video);
  Write(mediaDir.path() + "/film.srt", kLessonSrt);
  // An open unticks the waveform when the lesson has none made yet.
  const auto open = [&](const QString &path) {
    if (!Open(path)) return false;
    QAction *showWaveform = window->Action(QStringLiteral("ActShowWform"));
    if (!showWaveform->isChecked()) showWaveform->trigger();
    return true;
  };
  ASSERT_TRUE(open(video));
  const struct {
    const char *choice;
    QWidget *placed;
  } rows[] = {{"ActWFormPlace1", p.PnlWformMain},
              {"ActLoutO_Wform_srtBar_FilmBtm", window->Frame().SentenceGrip()}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.choice);
    QAction *choice = window->Action(QLatin1String(row.choice));
    choice->trigger();
    ASSERT_TRUE(p.PanelFilm->isAncestorOf(row.placed));
    ASSERT_TRUE(row.placed->isVisible());
    ASSERT_TRUE(open(audio));
    EXPECT_FALSE(p.PanelFilm->isAncestorOf(row.placed));
    EXPECT_TRUE(row.placed->isVisible());
    EXPECT_TRUE(choice->isChecked());
    ASSERT_TRUE(open(video));
    EXPECT_TRUE(p.PanelFilm->isAncestorOf(row.placed));
    EXPECT_TRUE(row.placed->isVisible());
  }
}

// Each multi-file time dialog opens, modal, from its command with the open
// lesson's subtitle listed; the shift moves the main subtitle in memory.
TEST_F(OpenFlowTest, TimeDialogsOpenFromTheirCommandsAndShiftTheSubtitle) {
  ASSERT_TRUE(Open(Lesson("lesson", true, false)));
  TSrtHandle_base *main = SubtitlePool->GetMainHandle();
  ASSERT_NE(main, nullptr);
  const qint32 start = main->GetStart(0);
  struct Case {
    const char *action;
    bool shift;
  };
  for (const Case c : {Case{"ActTimeAdjust1", true}, Case{"ActTimeAdjustEx1", false},
                       Case{"ActTimeAdjust_Expand", false}}) {
    QStringList listed;
    bool opened = false;
    QTimer::singleShot(50, [&] {
      auto *dialog = dynamic_cast<TFmSrtTimeAdject *>(QApplication::activeModalWidget());
      if (!dialog) return;
      opened = true;
      listed = dialog->CheckedPaths();
      if (c.shift) {
        dialog->DeltaTime->SetTimeMs(500);
        dialog->btnapplyPress();
        dialog->btnapplyRelease();
      }
      dialog->close();
    });
    QAction *action = window->Action(QLatin1String(c.action));
    ASSERT_TRUE(action->isEnabled()) << c.action;
    action->trigger();
    EXPECT_TRUE(opened) << c.action;
    EXPECT_EQ(listed.size(), 1) << c.action;
  }
  EXPECT_EQ(main->GetStart(0), start + 500);
}

// Without a picture the study panes take the window's whole width, also
// after it grows; beside a picture they keep their share, which the film
// splitter sets and the next open keeps.
TEST_F(OpenFlowTest, ThePanesTakeTheRoomNoPictureNeeds) {
  window->resize(1000, 700);
  window->show();
  const TMainLayoutPanels &p = *window->LayoutPanels();
  ASSERT_TRUE(Open(Lesson("lesson", true, false)));
  EXPECT_FALSE(p.PanelFilm->isVisible());
  EXPECT_EQ(p.PanelRight->geometry(), p.PnlA->rect());
  window->resize(1600, 1000);
  PumpFor(50);
  EXPECT_EQ(p.PanelRight->geometry(), p.PnlA->rect());

  const QString video = mediaDir.path() + "/film.mp4";
  QFile::copy(MediaFixtures::file(MediaFixtures::Media::VideoMp4), video);
  ASSERT_TRUE(Open(video));
  ASSERT_TRUE(p.PanelFilm->isVisible());
  EXPECT_LT(p.SplitPnlFilm->x(), p.PanelRight->x());
  EXPECT_EQ(p.PanelRight->geometry().right(), p.PnlA->rect().right());
  EXPECT_EQ(p.PanelRight->width(),
            p.PnlA->width() * window->PanelLayout()->RightPanelPercent / 100);
  ASSERT_EQ(p.SplitPnlFilm->MoveBy(-200), -200);
  const int share = window->PanelLayout()->RightPanelPercent;
  EXPECT_GT(share, 55);
  ASSERT_TRUE(Open(Lesson("other", true, false)));
  EXPECT_EQ(p.PanelRight->geometry(), p.PnlA->rect());
  ASSERT_TRUE(Open(video));
  EXPECT_EQ(window->PanelLayout()->RightPanelPercent, share);
  EXPECT_EQ(p.PanelRight->width(), p.PnlA->width() * share / 100);
}

// The first lesson of a run brings back the program's stored layout only
// where the mode offers it: the player mode gets its own instead of the
// editor beside the note, which it does not offer.
TEST_F(OpenFlowTest, TheFirstLessonOpensInALayoutTheModeOffers) {
  CurrentProgType = 5;
  window->ProgTypes().Apply(true);
  ASSERT_TRUE(Open(Lesson("lesson", true, false)));
  EXPECT_EQ(window->PanelLayout()->CurrentLayoutName(), QStringLiteral("ActLout_Note"));
  EXPECT_TRUE(window->Action(QStringLiteral("ActLout_Note"))->isChecked());
}

// The sentence bar's own entries and the subtitle switch menu move to where
// the learner opens a menu: the File and Playback menus, or the bar's popup.
TEST_F(OpenFlowTest, TheSubtitleEntriesFollowTheMenuTheLearnerOpens) {
  TFmSrtBar *bar = window->SubtitleBar();
  QMenu *popup = bar->PopupMenu1;
  QMenu *file = window->Menu("actTopBaseFile");
  QMenu *playback = window->Menu("actTopBaseVideo");
  QMenu *barLook = window->Menu("muTopBaseSubtitle");
  QAction *switchItem = window->Menu("popSrtSelParent")->menuAction();
  ASSERT_TRUE(barLook);
  ASSERT_TRUE(playback->actions().contains(barLook->menuAction()));
  const QList<QAction *> entries = {bar->useAAtext1, bar->PopLBsetfont,
                                    bar->Mufontsize_base->menuAction(), bar->N1};
  const auto open = [](QMenu *menu) {
    menu->popup(QPoint(0, 0));
    menu->hide();
  };
  const auto holds = [&entries](QMenu *menu) {
    return std::all_of(entries.begin(), entries.end(),
                       [menu](QAction *entry) { return menu->actions().contains(entry); });
  };
  const auto switchEntries = [this] {
    QStringList texts;
    for (QAction *item : window->Menu("popSrtSelParent")->actions())
      if (item->objectName().startsWith("srtSwh")) texts << item->text();
    return texts;
  };

  const QString lesson = Lesson("lesson", true, false);
  Write(mediaDir.path() + "/lesson.en.srt", kLessonSrt);
  ASSERT_TRUE(Open(lesson));
  ASSERT_TRUE(window->MainSubtitleLoaded());

  open(popup);
  EXPECT_EQ(popup->actions().value(0), switchItem);
  EXPECT_TRUE(holds(popup));
  EXPECT_EQ(popup->actions().mid(1, 3), entries.mid(0, 3));
  EXPECT_EQ(switchEntries(), QStringList({".en.srt", ".srt"}));

  for (QMenu *top : {file, playback, file}) {
    SCOPED_TRACE(top->objectName().toStdString());
    open(top);
    EXPECT_EQ(file->actions().indexOf(switchItem), 6);
    EXPECT_EQ(file->actions().count(switchItem), 1);
    EXPECT_FALSE(popup->actions().contains(switchItem));
    EXPECT_TRUE(holds(barLook));
    EXPECT_FALSE(std::any_of(entries.begin(), entries.end(),
                             [popup](QAction *entry) { return popup->actions().contains(entry); }));
    EXPECT_EQ(switchEntries(), QStringList({".en.srt", ".srt"}));
  }

  // They work from the main menu: a size of the bar's size menu, the bar's
  // hide entry and the other subtitle of the switch menu.
  bar->Mufontsize_base->actions().at(0)->trigger();
  EXPECT_EQ(bar->FontSizeTag, 0);
  const bool hidden = window->Action("ActSubT_ShowHideSub")->isChecked();
  bar->N1->trigger();
  EXPECT_NE(window->Action("ActSubT_ShowHideSub")->isChecked(), hidden);
  for (QAction *item : window->Menu("popSrtSelParent")->actions())
    if (item->text() == ".en.srt") item->trigger();
  EXPECT_TRUE(
      PumpUntil([] { return SubtitlePool->GetMainFileName().endsWith("lesson.en.srt"); }, 15000));

  open(popup);
  EXPECT_EQ(popup->actions().value(0), switchItem);
  EXPECT_TRUE(holds(popup));
  EXPECT_FALSE(file->actions().contains(switchItem));
}

}  // namespace
