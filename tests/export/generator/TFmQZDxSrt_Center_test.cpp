#include "export/generator/TFmQZDxSrt_Center.h"
#include "export/generator/IGeneratorHost.h"
#include "export/generator/TFmQZDxSrt_Center_Batch.h"
#include "export/generator/TWaveformJob.h"

#include "audio_analysis/wave/WformEnvelope.h"
#include "foundation/ConstStrings.h"
#include "foundation/FileUtils.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TMediaFileOptions.h"
#include "playback/engines/BassLoader.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TSrtHandle.h"

#include "GeneratorTestKit.h"
#include "playback/player/PlayerFakes.h"
#include "support/EventPump.h"
#include "support/FakeUpwardServices.h"
#include "support/MediaFixtures.h"
#include "support/ScopedUiLanguage.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class FakeGeneratorHost : public IGeneratorHost {
 public:
  bool AutoShowChecked() override { return autoShow; }
  void SetAutoShowChecked(bool on) override { autoShow = on; }
  TMediaFileOptions *MediaOptions() override { return &options; }
  bool MediaHasSubtitle() override { return hasSubtitle; }
  bool QueryCloseMainSubtitle() override { return closeAllowed; }
  void OpenMainSubtitle(const QString &fileName) override { opened = fileName; }
  void ReopenMedia() override { ++reopened; }
  void ShowGeneratedWaveform() override { ++waveformsShown; }
  QString MediaExtensions() override { return ".wav;.mp3"; }
  QString NoteFolder() override { return {}; }
  void ApplyLanguage(QWidget *) override {}

  bool autoShow = true;
  TMediaFileOptions options;
  bool hasSubtitle = true;
  bool closeAllowed = true;
  QString opened;
  int reopened = 0;
  int waveformsShown = 0;
};

class GeneratorFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GeneratorTestKit::SetUpFilters(); }
  void SetUp() override {
    playerRig.OpenReady();
    form = std::make_unique<TFmQZDxSrt_Center>(*playerRig.player, host);
  }
  void TearDown() override { BassShutdown(); }

  QTemporaryDir dir;
  PlayerRig playerRig;
  FakeGeneratorHost host;
  FakeCurrentMedia media;
  ScriptedMessageBox box;
  std::unique_ptr<TFmQZDxSrt_Center> form;
};

TEST_F(GeneratorFormTest, StartUpValuesAndKindListsByMode) {
  EXPECT_EQ(form->TBar_bpLow->value(), 318);
  EXPECT_EQ(form->TBar_bpHigh->value(), 412);
  EXPECT_EQ(form->Tbar_axix_disect->value(), 240);  // the ordinary preset
  const TimelineSettings settings = form->CurrentTimelineSettings();
  EXPECT_EQ(settings.ThresholdPercent, 100);
  EXPECT_TRUE(settings.WideMargin);
  form->Tbar_axix_thres->setValue(200);
  EXPECT_EQ(form->lbAxix_thres->text(), "100");
  EXPECT_EQ(form->CurrentTimelineSettings().ThresholdPercent, 10000);
  // The low band-pass slider stays below the high one.
  form->TBar_bpLow->setValue(500);
  EXPECT_EQ(form->TBar_bpLow->value(), 411);
  struct Row {
    quint8 type;
    QStringList kinds;
  } rows[] = {
      {1, {"聽寫(.Lrc-Rtf)"}},
      {5, {"歌詞(.Lrc)", "字幕(.Srt)"}},
      {7, {"歌詞(.Lrc)", "字幕(.Srt)", "聽寫(.Lrc-Rtf)"}},
  };
  const quint8 saved = CurrentProgType;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.type);
    CurrentProgType = row.type;
    form->FormShow();
    QStringList kinds;
    for (int i = 0; i < form->cbox_GenSubtType->count(); ++i)
      kinds << form->cbox_GenSubtType->itemText(i);
    EXPECT_EQ(kinds, row.kinds);
  }
  CurrentProgType = saved;
}

// The window is as tall as the page it shows: in the dictation mode the
// waveform page, a row of buttons, is no empty box of the timeline page's height.
TEST_F(GeneratorFormTest, TheWindowIsAsTallAsItsPage) {
  const quint8 saved = CurrentProgType;
  CurrentProgType = 1;
  form->SelectPage(TFmQZDxSrt_Center::kTimelinePage);
  form->show();
  const int timeline = form->height();
  form->SelectPage(TFmQZDxSrt_Center::kWaveformPage);
  EXPECT_LE(form->TabWForm->height(), 3 * form->btnGen_WForm->height());
  const int waveform = form->height();
  EXPECT_LT(waveform, timeline);
  // Its band-pass panel (after F10, ">>") is given the room it takes, and back.
  form->btnmore_wform->setChecked(true);
  ASSERT_TRUE(PumpUntil(
      [&] { return form->pnlWform_adv->height() >= form->pnlWform_adv->sizeHint().height(); },
      5000));
  form->btnmore_wform->setChecked(false);
  ASSERT_TRUE(PumpUntil([&] { return form->height() == waveform; }, 5000));
  form->SelectPage(TFmQZDxSrt_Center::kTimelinePage);
  EXPECT_EQ(form->height(), timeline);
  form->hide();
  CurrentProgType = saved;
}

// The window outlives a switch of the interface language: at its next show its units are the
// new language's.
TEST_F(GeneratorFormTest, UnitsFollowASwitchOfTheLanguage) {
  EXPECT_TRUE(form->lbAxix_Silence->text().endsWith(" secs "))
      << form->lbAxix_Silence->text().toStdString();
  const QString savedProgramDir = ProgramDir;
  ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  {
    const ScopedUiLanguage chinese(kUiLangChs);
    form->FormShow();
    for (const QLabel *label : {form->lbAxix_Silence, form->lbAxix_disect})
      EXPECT_TRUE(label->text().endsWith(QString::fromUtf8(" 秒 "))) << label->text().toStdString();
  }
  ProgramDir = savedProgramDir;
}

// Generated bursts with pauses of at least 0.5 s: the waveform, then the
// ".auto.srt" with the 100 ms margin, opened as the main subtitle.
TEST_F(GeneratorFormTest, WaveformThenTimelineOpenedAsMainSubtitle) {
  media.media = dir.filePath("lesson.wav");
  const QList<GeneratorTestKit::BurstMs> bursts =
      GeneratorTestKit::WriteBurstWav(media.media, {1.0, 1.6, 0.9}, {0.5, 0.8});
  const quint8 saved = CurrentProgType;
  CurrentProgType = 7;
  form->FormShow();
  form->cbox_GenSubtType->setCurrentIndex(1);  // "字幕(.Srt)"
  form->btnGen_WFormClick();
  EXPECT_TRUE(QFile::exists(dir.filePath("lesson.wForm")));
  EXPECT_TRUE(form->TakeGenerated());
  EXPECT_EQ(form->windowTitle(), "over!");
  // The end is plain in the window: a full bar, nothing remaining, the time used is all it took.
  EXPECT_EQ(form->gauge1->value(), form->gauge1->maximum());
  const auto panel = [&](int index) {
    auto *label =
        form->StatusBar()->findChild<QLabel *>(QStringLiteral("Status1_panel%1").arg(index));
    return label ? label->text() : QString();
  };
  EXPECT_EQ(panel(0), cnts_RemainedTime + "00:00");
  EXPECT_EQ(panel(1).mid(cnts_UsedTime.size()), panel(2).mid(cnts_totalNeededTime.size()));
  ASSERT_TRUE(form->GenerateAutoSrt());
  CurrentProgType = saved;
  form->FormShow();
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("wave Form Generator 波形圖產生器"))
      << "the next showing is not the last run's";
  const QString srt = dir.filePath("lesson.auto.srt");
  EXPECT_EQ(host.opened, srt);
  TSrtHandle handle;
  ASSERT_TRUE(handle.LoadFromFile(srt));
  ASSERT_GE(handle.GetCount(), bursts.size());
  const qint32 frameMs = 1024 * 1000 / 44100 + 1;
  // A row ends past the frames that stand above the room, and a tone that
  // stops dead rings in the voice bands for about 10 ms (a voice never
  // stops that sharply): up to one frame more.
  for (int i = 1; i + 1 < bursts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(handle.GetStart(i), bursts[i].Begin - 100);
    EXPECT_GE(handle.GetStart(i), bursts[i].Begin - 100 - 2 * frameMs);
    EXPECT_GE(handle.GetEnd(i), bursts[i].End + 100);
    EXPECT_LE(handle.GetEnd(i), bursts[i].End + 100 + 3 * frameMs);
  }
}

// The learner asks for a timeline of a lesson that has no waveform yet: one
// click makes the waveform, then the timeline, also for a lesson that has a
// subtitle already. The waveform button alone makes no timeline.
TEST_F(GeneratorFormTest, OneClickOnTheTimelineMakesTheMissingWaveformFirst) {
  const quint8 saved = CurrentProgType;
  CurrentProgType = 7;
  const struct {
    const char *name;
    bool hasSubtitle;
    bool timelineButton;
  } rows[] = {
      {"a lesson of its own", false, true},
      {"a lesson with a subtitle", true, true},
      {"the waveform button alone", false, false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(QDir(dir.path()).mkpath(row.name));
    const QString folder = dir.filePath(row.name) + '/';
    media.media = folder + "lesson.wav";
    GeneratorTestKit::WriteBurstWav(media.media, {1.0, 1.6, 0.9}, {0.5, 0.8});
    host.hasSubtitle = row.hasSubtitle;
    host.opened.clear();
    host.reopened = 0;
    form->show();
    form->cbox_GenSubtType->setCurrentIndex(0);  // "歌詞(.Lrc)"
    form->SelectPage(TFmQZDxSrt_Center::kTimelinePage);
    const QString lrc = folder + "lesson.auto.lrc";
    if (!row.timelineButton) {
      form->btnGen_WForm->click();
      EXPECT_TRUE(QFile::exists(folder + "lesson.wForm"));
      EXPECT_EQ(form->pageCntr->currentWidget(), form->tabAx);
      EXPECT_FALSE(form->tmrHitBtnGenSubt->isActive()) << "no timeline asked for";
      form->close();
      continue;
    }
    form->BtnGen_Srt->click();
    ASSERT_TRUE(PumpUntil([&] { return QFile::exists(lrc); }, 60000));
    EXPECT_TRUE(QFile::exists(folder + "lesson.wForm"));
    EXPECT_TRUE(PumpUntil([&] { return !form->isVisible(); }, 5000)) << "closed once cut";
    if (row.hasSubtitle) {
      EXPECT_EQ(host.opened, lrc);
    } else {
      EXPECT_EQ(host.reopened, 1);
    }
  }
  CurrentProgType = saved;
}

// Each command opens the timeline page for what it makes; a choice of the
// learner's that fits it stays, and a kind the mode does not list is not
// forced on the box.
TEST_F(GeneratorFormTest, TheTimelinePageOpensForTheKindItsCommandMakes) {
  const QString lrc = QString::fromUtf8("歌詞(.Lrc)");
  const QString srt = QString::fromUtf8("字幕(.Srt)");
  const QString dictation = QString::fromUtf8("聽寫(.Lrc-Rtf)");
  using K = TimelineKind;
  const struct {
    const char *name;
    quint8 type;
    QString before;
    QList<TimelineKind> kinds;
    QString shown;
  } rows[] = {
      {"a dictation after a lyric", 7, lrc, {K::LrcRtf}, dictation},
      {"a subtitle after a dictation", 7, dictation, {K::Lrc, K::Srt}, lrc},
      {"the learner's subtitle kind stays", 7, srt, {K::Lrc, K::Srt}, srt},
      {"any kind: the last choice stays", 7, dictation, {}, dictation},
      {"a kind the mode does not list", 5, srt, {K::LrcRtf}, srt},
  };
  const quint8 saved = CurrentProgType;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    CurrentProgType = row.type;
    form->FormShow();
    form->cbox_GenSubtType->setCurrentText(row.before);
    ASSERT_EQ(form->cbox_GenSubtType->currentText(), row.before);
    form->SelectPage(TFmQZDxSrt_Center::kWaveformPage);
    QString shown;
    QWidget *page = nullptr;
    QTimer::singleShot(0, form.get(), [&] {
      shown = form->cbox_GenSubtType->currentText();
      page = form->pageCntr->currentWidget();
      form->close();
    });
    form->ShowWaveFormGenerator(TFmQZDxSrt_Center::kTimelinePage, row.kinds);
    EXPECT_EQ(shown, row.shown);
    EXPECT_EQ(page, form->tabAx);
  }
  CurrentProgType = saved;
}

// A speaker who breathes for half a second inside a sentence and pauses
// longer between sentences: the learner's longest shortest pause keeps the
// breath inside its sentence.
TEST_F(GeneratorFormTest, TheLongestShortestPauseKeepsBreathsInsideASentence) {
  media.media = dir.filePath("lesson.wav");
  const QList<GeneratorTestKit::BurstMs> bursts =
      GeneratorTestKit::WriteBurstWav(media.media, {1.0, 1.6, 0.9}, {0.5, 1.2});
  form->btnGen_WFormClick();
  const QString srt = dir.filePath("lesson.auto.srt");
  const auto rowOf = [&](qint32 ms) {
    TSrtHandle handle;
    if (!handle.LoadFromFile(srt)) return -2;
    for (int row = 0; row < handle.GetCount(); ++row)
      if (handle.GetStart(row) <= ms && ms < handle.GetEnd(row)) return row;
    return -1;
  };
  const auto middle = [&](int k) { return (bursts[k].Begin + bursts[k].End) / 2; };
  ASSERT_TRUE(form->GenerateAutoSrt());
  EXPECT_NE(rowOf(middle(0)), rowOf(middle(1))) << "split at the breath by default";
  form->Tbar_axix_Silence->setValue(form->Tbar_axix_Silence->maximum());
  ASSERT_TRUE(QFile::remove(srt));  // no overwrite question
  ASSERT_TRUE(form->GenerateAutoSrt());
  EXPECT_EQ(rowOf(middle(0)), rowOf(middle(1))) << "the breath is kept inside";
  EXPECT_NE(rowOf(middle(1)), rowOf(middle(2))) << "the pause between sentences still splits";
  EXPECT_GE(rowOf(middle(0)), 0);
}

// A timeline that exists already is asked for again under the name it has.
TEST_F(GeneratorFormTest, AnExistingTimelineIsProposedUnderItsOwnName) {
  media.media = dir.filePath("espanol.wav");
  GeneratorTestKit::WriteBurstWav(media.media, {1.0}, {});
  form->btnGen_WFormClick();
  ScriptedSaveName saveName;
  const struct {
    TimelineKind kind;
    const char *name;
  } rows[] = {{TimelineKind::Srt, "espanol.auto.srt"}, {TimelineKind::Lrc, "espanol.auto.lrc"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    QFile existing(dir.filePath(row.name));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    saveName.names.clear();
    EXPECT_FALSE(row.kind == TimelineKind::Srt ? form->GenerateAutoSrt() : form->GenerateAutoLrc())
        << "the learner cancelled";
    ASSERT_EQ(saveName.names.size(), 1);
    EXPECT_EQ(saveName.names[0].toStdString(), row.name);
  }
}

// An hour of sound: while the waveform is made, the bar and the finished media time in the
// status bar tell the same time, as the learner sees them at any moment. The window reads its
// clock at each of the run's progress reports: there the test looks at what the last report left,
// and its clock moves on far enough that every report is shown, however fast the run.
TEST_F(GeneratorFormTest, WhileRunningTheBarAndTheFinishedTimeAgree) {
  media.media = dir.filePath("hour.wav");
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                         "sine=frequency=440:sample_rate=8000:duration=3600",
                                         "-c:a", "pcm_s16le", media.media}),
            0);
  auto *finished = form->StatusBar()->findChild<QLabel *>(QStringLiteral("Status1_panel3"));
  ASSERT_NE(finished, nullptr);
  int seen = 0;
  qint64 nowMs = 0;
  form->SetClock([&] {
    const int bar = form->gauge1->value();
    if (bar > 0 && bar < form->gauge1->maximum()) {
      ++seen;
      EXPECT_EQ(finished->text().toStdString(),
                (cnts_finishedMediaTime + FormatTimeMS(bar) + " / 60:00").toStdString());
    }
    return nowMs += 1000;
  });
  form->btnGen_WFormClick();
  EXPECT_GT(seen, 0) << "looked at while running";
  EXPECT_EQ(finished->text(), cnts_finishedMediaTime + "60:00 / 60:00");
}

// A waveform of another envelope (made by an earlier version) is made again in
// its place, under its own name, before the sentences are cut from it; one of
// this version's is cut as it is; and when it can't be made again the old one
// stays whole and nothing is cut.
TEST_F(GeneratorFormTest, AWaveformOfAnotherEnvelopeIsScannedAgainBeforeACut) {
  media.media = dir.filePath("lesson.wav");
  const QList<GeneratorTestKit::BurstMs> bursts =
      GeneratorTestKit::WriteBurstWav(media.media, {1.0, 1.6, 0.9}, {0.5, 0.8});
  const QString srt = dir.filePath("lesson.auto.srt");
  const auto rows = [&] {
    TSrtHandle handle;
    return handle.LoadFromFile(srt) ? handle.GetCount() : -1;
  };
  for (const char *name : {"lesson.wForm", "lesson.WForm"}) {
    SCOPED_TRACE(name);
    const QString wform = dir.filePath(name);
    form->btnGen_WFormClick();
    if (wform != dir.filePath("lesson.wForm")) {
      ASSERT_TRUE(QFile::rename(dir.filePath("lesson.wForm"), wform));
    }
    ASSERT_TRUE(GeneratorTestKit::SetEnvelopeTag(wform, "1.00", true));
    form->TakeGenerated();
    QFile::remove(srt);
    ASSERT_TRUE(form->GenerateAutoSrt());
    EXPECT_EQ(rows(), bursts.size());
    EXPECT_EQ(ReadWformEnvelope(wform), WformEnvelope::Current);
    EXPECT_EQ(QDir(dir.path()).entryList({"*.wForm", "*.WForm"}), QStringList{name});
    EXPECT_TRUE(form->TakeGenerated()) << "the view draws the new waveform";

    const QByteArray current = ReadFileBytes(wform);
    QFile::remove(srt);
    ASSERT_TRUE(form->GenerateAutoSrt());
    EXPECT_EQ(ReadFileBytes(wform), current);
    EXPECT_FALSE(form->TakeGenerated()) << "not made again";
    ASSERT_TRUE(QFile::remove(wform));
  }
  form->btnGen_WFormClick();
  const QString wform = dir.filePath("lesson.wForm");
  ASSERT_TRUE(GeneratorTestKit::SetEnvelopeTag(wform, "1.00"));
  const QByteArray older = ReadFileBytes(wform);
  // The media can't be read any more.
  ASSERT_TRUE(QFile::remove(media.media));
  ASSERT_TRUE(QFile::copy(MediaFixtures::file(MediaFixtures::Media::GarbageMp3), media.media));
  {
    // Of the waveform's time, so it is not taken for a recording that replaced the lesson's.
    QFile garbage(media.media);
    ASSERT_TRUE(garbage.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        garbage.setFileTime(QFileInfo(wform).lastModified(), QFileDevice::FileModificationTime));
  }
  QFile::remove(srt);
  const qsizetype shown = box.shown().size();
  EXPECT_FALSE(form->GenerateAutoSrt());
  EXPECT_EQ(ReadFileBytes(wform), older);
  EXPECT_FALSE(QFile::exists(srt));
  EXPECT_EQ(box.shown().size(), shown + 1) << "the reason is told";
}

// A waveform of another envelope beside a lesson whose folder the learner may
// not write is made again in the lesson's project folder, where a new waveform
// of the lesson goes, and the sentences are cut from that one; the old one
// stays as it was.
TEST_F(GeneratorFormTest, AnOldWaveformInAFolderNotWritableIsMadeAgainInTheProjectFolder) {
  QDir(dir.path()).mkdir("lesson");
  QDir(dir.path()).mkdir("project");
  const QString folder = dir.filePath("lesson");
  media.media = folder + "/lesson.wav";
  media.projectDir = dir.filePath("project") + '/';
  const QList<GeneratorTestKit::BurstMs> bursts =
      GeneratorTestKit::WriteBurstWav(media.media, {1.0, 1.6}, {0.5});
  const QString old = folder + "/lesson.wForm";
  TWaveformJob::Settings beside;
  beside.Media = media.media;
  ASSERT_EQ(TWaveformJob().Run(beside, nullptr), TWaveformJob::kDone);
  ASSERT_TRUE(GeneratorTestKit::SetEnvelopeTag(old, "1.00", true));
  const QByteArray before = ReadFileBytes(old);
  const QFileDevice::Permissions open = QFile::permissions(folder);
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  const bool writable = FolderWritable(old);
  const bool cut = !writable && form->GenerateAutoSrt();
  QFile::setPermissions(folder, open);
  if (writable) GTEST_SKIP() << "running with rights over every folder";
  ASSERT_TRUE(cut) << box.texts().join('|').toStdString();
  const QString made = media.projectDir + "lesson.wForm";
  EXPECT_EQ(ReadWformEnvelope(made), WformEnvelope::Current);
  EXPECT_EQ(ReadFileBytes(old), before);
  TSrtHandle handle;
  ASSERT_TRUE(handle.LoadFromFile(media.projectDir + "lesson.auto.srt"));
  EXPECT_EQ(handle.GetCount(), bursts.size());
}

// The bar and the times of a run are its lesson's: shown again for that
// lesson they stay, shown for another lesson the window starts clear.
TEST_F(GeneratorFormTest, ARunsBarAndTimesStayWithItsLesson) {
  media.media = dir.filePath("lesson.wav");
  GeneratorTestKit::WriteBurstWav(media.media, {1.0}, {});
  form->btnGen_WFormClick();
  const auto panels = [&] {
    QStringList texts;
    for (int i = 0; i < 4; ++i)
      if (auto *label = form->StatusBar()->findChild<QLabel *>(QString("Status1_panel%1").arg(i)))
        texts << label->text();
    return texts.join('|').toStdString();
  };
  const std::string done = panels();
  ASSERT_NE(done.find(cnts_finishedMediaTime.toStdString()), std::string::npos) << done;
  form->FormShow();
  EXPECT_EQ(panels(), done);
  EXPECT_EQ(form->gauge1->value(), form->gauge1->maximum());
  media.media = dir.filePath("other.wav");
  form->FormShow();
  EXPECT_EQ(panels(), "|||");
  EXPECT_EQ(form->gauge1->value(), 0);
}

// The learner leaves the window (Escape) while the waveform is made, or
// before the offer's first step begins: nothing more is made, no timeline is
// cut and the lesson is not reopened after the window has gone.
TEST_F(GeneratorFormTest, LeavingTheWindowStopsTheRunAndTheStepsAfterIt) {
  media.media = dir.filePath("long.wav");
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                         "sine=frequency=440:sample_rate=8000:duration=900", "-c:a",
                                         "pcm_s16le", media.media}),
            0);
  host.hasSubtitle = false;  // a lesson of its own: the offer goes on to a timeline
  form->SetAutoChain(true);
  const QString wform = dir.filePath("long.wForm");
  // A stopped run leaves at most a waveform marked unfinished, never one
  // taken for whole.
  const auto leftAlone = [&] {
    PumpFor(1500);  // the chained steps start 0.5 s apart
    QStringList made = QDir(dir.path()).entryList(QDir::Files);
    made.removeAll("long.wav");
    made.removeAll("long.wForm");
    EXPECT_TRUE(made.isEmpty()) << made.join(' ').toStdString();
    EXPECT_NE(ReadWformEnvelope(wform), WformEnvelope::Current);
    EXPECT_EQ(host.reopened, 0);
    EXPECT_TRUE(host.opened.isEmpty());
  };
  {
    SCOPED_TRACE("closed before the offer's first step");
    QTimer::singleShot(0, form.get(), [&] { form->close(); });
    form->AutoPromptForMedia();
    leftAlone();
  }
  {
    SCOPED_TRACE("Escape while the waveform is made");
    form->show();
    bool escaped = false;
    form->SetClock([&] {
      if (!escaped && form->gauge1->value() > 0) {
        escaped = true;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &escape);
      }
      return qint64(0);
    });
    form->btnGen_WFormClick();
    ASSERT_TRUE(escaped);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Cancelled());
    leftAlone();
  }
  // The dictation from the waveform, asked for later, makes the stopped run's
  // waveform whole first.
  ASSERT_TRUE(QFile::exists(wform));
  ASSERT_TRUE(form->GenerateAutoLrc()) << form->LastError().toStdString();
  EXPECT_EQ(ReadWformEnvelope(wform), WformEnvelope::Current);
}

// The window answers while an MP3's waveform is made (its decoding runs
// apart from the window's thread): Escape, waiting for the window's next
// turn, stops the run before the MP3's end.
TEST_F(GeneratorFormTest, AnMp3sWaveformCanBeStoppedWhileItIsMade) {
  QString error;
  const QString source = MediaFixtures::longMp3(10, false, &error);
  ASSERT_FALSE(source.isEmpty()) << error.toStdString();
  media.media = dir.filePath("long.mp3");
  ASSERT_TRUE(QFile::link(source, media.media));
  form->show();
  bool running = false;
  bool escapedWhileRunning = false;
  form->SetClock([&] {
    running = true;
    return qint64(0);
  });
  QTimer::singleShot(0, form.get(), [&] {
    escapedWhileRunning = running;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &escape);
  });
  form->btnGen_WFormClick();
  EXPECT_TRUE(escapedWhileRunning);
  EXPECT_TRUE(form->Cancelled());
  EXPECT_NE(ReadWformEnvelope(dir.filePath("long.wForm")), WformEnvelope::Current)
      << "a stopped run's waveform is marked unfinished";
}

TEST_F(GeneratorFormTest, RefusedCloseOrMissingWaveformWritesNoTimeline) {
  media.media = dir.filePath("lesson.wav");
  GeneratorTestKit::WriteBurstWav(media.media, {1.0}, {});
  EXPECT_FALSE(form->GenerateAutoSrt());  // no waveform yet
  form->btnGen_WFormClick();
  host.closeAllowed = false;
  EXPECT_FALSE(form->GenerateAutoSrt());
  EXPECT_FALSE(QFile::exists(dir.filePath("lesson.auto.srt")));
}

// Skip mode keeps a waveform of this version and one it can't read, and makes
// one of another envelope (an earlier version's) again.
TEST_F(GeneratorFormTest, BatchInSkipModeLeavesExistingWaveforms) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
  const QString tones = MediaFixtures::file(MediaFixtures::Media::TonesWav);
  for (const char *name : {"a.wav", "d.wav", "e.wav", "sub/b.wav"})
    ASSERT_TRUE(QFile::copy(tones, dir.filePath(name)));
  ASSERT_TRUE(
      QFile::copy(MediaFixtures::file(MediaFixtures::Media::GarbageMp3), dir.filePath("c.wav")));
  QFile old(dir.filePath("a.wForm"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  for (const char *name : {"d.wav", "e.wav"})
    ASSERT_EQ(form->GenerateWaveForm(dir.filePath(name), {}, false, true, 0, 0), 1);
  ASSERT_TRUE(GeneratorTestKit::SetEnvelopeTag(dir.filePath("d.wForm"), "1.00"));
  const QByteArray current = ReadFileBytes(dir.filePath("e.wForm"));
  TFmQZDxSrt_Center_Batch batch(*form, host);
  EXPECT_EQ(batch.tmrRunNext->interval(), 0) << "no pause of its own between two files";
  batch.edPath->setText(dir.path());
  batch.btnStartShClick();
  ASSERT_EQ(batch.Batch().Rows.size(), 5);
  EXPECT_EQ(batch.Mode(), TWaveformBatch::kSkip);
  batch.btnRunClick();
  ASSERT_TRUE(PumpUntil([&] { return !batch.Running(); }, 60000));
  QMap<QString, QString> results;
  for (const TWaveformBatch::Row &row : batch.Batch().Rows) results[row.File] = row.Result;
  EXPECT_EQ(results["a.wav"], "");  // skipped
  EXPECT_EQ(results["e.wav"], "");
  // c.wav: damaged, named with its reason; the run goes on.
  const QString damaged = results["c.wav"];
  EXPECT_TRUE(damaged.startsWith("error! ") && damaged.contains("c.wav")) << damaged.toStdString();
  EXPECT_EQ(results["d.wav"], "Ok!");
  EXPECT_EQ(results["b.wav"], "Ok!");
  EXPECT_EQ(ReadFileBytes(dir.filePath("a.wForm")), "old");
  EXPECT_EQ(ReadFileBytes(dir.filePath("e.wForm")), current);
  EXPECT_EQ(ReadWformEnvelope(dir.filePath("d.wForm")), WformEnvelope::Current);
  EXPECT_TRUE(QFile::exists(dir.filePath("sub/b.wForm")));
  ASSERT_FALSE(box.shown().isEmpty());
  const QString summary = box.shown().last().text;
  EXPECT_TRUE(summary.startsWith("Waveforms written: 2, skipped (already there): 2, failed: 1."))
      << summary.toStdString();
  EXPECT_TRUE(summary.contains("c.wav: ")) << "each failed file with its reason";
  // Shown and left with Escape, the batch gives the generator its bars back.
  batch.show();
  EXPECT_TRUE(batch.isAncestorOf(form->StatusBar()));
  batch.reject();
  EXPECT_TRUE(form->isAncestorOf(form->StatusBar()));
  EXPECT_TRUE(form->isAncestorOf(form->ProgressPanel()));
}

// The batch window's times stay in the generator's status bar after the run; a switch of the
// language retells them, not the last file's times, with the same figures.
TEST_F(GeneratorFormTest, BatchTimesFollowASwitchOfTheLanguage) {
  ASSERT_TRUE(
      QFile::copy(MediaFixtures::file(MediaFixtures::Media::TonesWav), dir.filePath("a.wav")));
  TFmQZDxSrt_Center_Batch batch(*form, host);
  batch.edPath->setText(dir.path());
  batch.btnStartShClick();
  batch.btnRunClick();
  ASSERT_TRUE(PumpUntil([&] { return !batch.Running(); }, 60000));
  batch.tmrRefreshTimer();
  const auto panel = [&](int index) {
    return form->StatusBar()
        ->findChild<QLabel *>(QStringLiteral("Status1_panel%1").arg(index))
        ->text();
  };
  const QString traditional[] = {QString::fromUtf8("總已使用: "), QStringLiteral("session: ")};
  const QString simplified[] = {QString::fromUtf8("总已使用: "), QString::fromUtf8("本段: ")};
  QStringList figures;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(panel(i).startsWith(traditional[i])) << panel(i).toStdString();
    figures << panel(i).mid(traditional[i].size());
  }
  const QString savedProgramDir = ProgramDir;
  ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  {
    const ScopedUiLanguage chinese(kUiLangChs);
    form->LanguageChanged();
  }
  ProgramDir = savedProgramDir;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(panel(i), simplified[i] + figures[i]) << i;
  EXPECT_EQ(panel(2), "") << "no rest";
}

// The captions of a rest between two files and of the run after it read in
// the UI language, with the rest's minutes.
TEST_F(GeneratorFormTest, BatchRestCaptionsReadInTheUiLanguage) {
  const struct {
    int langId;
    const char *rest;
    const char *run;
  } rows[] = {{kUiLangEng, " rest 2 mins ......", "  run...."},
              {kUiLangChs, " 休息 2 分钟......", "  继续执行...."},
              {kUiLangCht, " 休息 2 分鐘......", "  繼續執行...."}};
  const QString savedProgramDir = ProgramDir;
  ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  for (const auto &row : rows) {
    SCOPED_TRACE(row.langId);
    const ScopedUiLanguage language(row.langId);
    TFmQZDxSrt_Center_Batch batch(*form, host);
    batch.spinTRest->setValue(2);
    // A window that has not run yet has never rested, so a rest is due.
    batch.tmrRunNextTimer();
    EXPECT_TRUE(batch.tmrRest->isActive());
    EXPECT_EQ(batch.windowTitle(), QString::fromUtf8(row.rest));
    batch.tmrRestTimer();
    EXPECT_EQ(batch.windowTitle(), QString::fromUtf8(row.run));
  }
  ProgramDir = savedProgramDir;
}

}  // namespace
