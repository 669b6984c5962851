#include "MainWindowRig.h"
#include "playback/engines/BassLoader.h"
#include "playback/player/Tmp_base.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/main_window/TSrtEditorLink.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/DiskAudio.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int kEditorRate = MediaFixtures::kTonesRate;
constexpr int kEditorChannels = 2;
constexpr int kFrameBytes = 2 * kEditorChannels;

// One sentence per sounding stretch of the tones.
const char kEditorTonesSrt[] =
    "1\n00:00:00,000 --> 00:00:01,500\none\n\n"
    "2\n00:00:02,000 --> 00:00:03,500\ntwo\n\n"
    "3\n00:00:04,000 --> 00:00:05,500\nthree\n\n";

// Media milliseconds where a heard stretch of 256 frames lies, -1 when it is
// not from the media near `aroundMs`.
double mediaMsOf(const QByteArray &media, const QByteArray &heard, long frame, double aroundMs) {
  const QByteArray block = heard.mid(qsizetype(frame) * kFrameBytes, 256 * kFrameBytes);
  const long from = long((aroundMs - 1000) * kEditorRate / 1000);
  const long to = long((aroundMs + 1000) * kEditorRate / 1000);
  const long at = MediaFixtures::locateIn(media, block, kEditorChannels, qMax(0L, from), to);
  return at < 0 ? -1 : double(at) * 1000 / kEditorRate;
}

// Dictating with pause at sentence end: the first row plays and stops at its
// end; the typed line is stored with "store and play on", and what is heard
// next is the second sentence, again up to its end.
TEST(EditorHeard, StoreAndPlayOnGoesOnFromTheNextSentence) {
  QTemporaryDir mediaDir;
  QString error;
  const QString lesson = MediaFixtures::toneLesson(mediaDir.path(), kEditorTonesSrt, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();

  QByteArray heard;
  long pressFrame = 0;
  QString storedText;
  {
    DiskAudio disk;
    QTemporaryDir userDir;
    HeadlessProgram program(userDir.path());
    ScriptedMessageBox messages;
    std::unique_ptr<TFmSvPlayer_Main> window = CreateStartupForms(nullptr, new QWidget());
    window->OpenDroppedFiles({lesson});
    PumpFor(50);
    ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->Open().Ready(); }, 15000));
    window->Action(QStringLiteral("ActShowSrtEditor"))->trigger();
    auto *link = dynamic_cast<TSrtEditorLink *>(window->Services().Editor);
    ASSERT_TRUE(link && link->Window());
    TFmSrtEditor &editor = *link->Window();
    window->MediaPlayer()->PauseByUser(nullptr);
    // Pause at sentence end, from the editor's own button.
    editor.btnRepMdAutoPause->click();
    ASSERT_EQ(window->MediaPlayer()->Repeat().RepeatMode, 4);
    editor.FocusRow(0);
    editor.EditorAction(QStringLiteral("ActRowPlay"))->trigger();
    PumpFor(2200);
    editor.Mocontent->setPlainText(QStringLiteral("first sentence"));
    pressFrame = long(disk.pcm().size() / kFrameBytes);
    editor.EditorAction(QStringLiteral("ActRowNext_PlayCont"))->trigger();
    PumpFor(2500);
    heard = disk.pcm();
    storedText = SubtitlePool->GetMainHandle()->GetRawText(0);
    EXPECT_EQ(editor.Session().EditedRow(), 1);
    window.reset();
    BassShutdown();  // the sound device goes before the disk driver it writes to
  }
  EXPECT_EQ(storedText, "first sentence");
  if (heard.size() / kFrameBytes <= pressFrame)
    GTEST_SKIP() << "this process's sound did not reach the disk driver";
  const QByteArray media = MediaFixtures::decodeWithFfmpeg(lesson, kEditorRate, kEditorChannels);
  const auto before = DiskAudio::bursts(heard.left(qsizetype(pressFrame) * kFrameBytes),
                                        kEditorChannels, 150, kEditorRate / 40);
  const auto after = DiskAudio::bursts(heard.mid(qsizetype(pressFrame) * kFrameBytes),
                                       kEditorChannels, 150, kEditorRate / 40);
  ASSERT_FALSE(before.empty()) << "the first row was not heard";
  ASSERT_FALSE(after.empty()) << "nothing heard after storing the line";
  // Where a run's last sound lies in the media: a stretch a little before
  // its end is placed (the very end may be faded), then carried to the end.
  const auto endMs = [&](long last, double aroundMs) {
    const long lead = kEditorRate / 20;
    const double at = mediaMsOf(media, heard, last - lead, aroundMs);
    return at < 0 ? -1.0 : at + double(lead) * 1000 / kEditorRate;
  };
  // The first row's sound ends with the row (the pause at its end).
  EXPECT_NEAR(endMs(before.back().last, 1500), 1500.0, 50.0);
  // After the press: the second sentence from its start up to its end.
  const long firstAfter = pressFrame + after.front().first;
  EXPECT_NEAR(mediaMsOf(media, heard, firstAfter, 2000), 2000.0, 50.0);
  EXPECT_NEAR(endMs(pressFrame + after.back().last, 3500), 3500.0, 50.0);
}

}  // namespace
