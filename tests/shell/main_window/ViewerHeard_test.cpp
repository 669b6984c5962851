#include "MainWindowRig.h"
#include "playback/engines/BassLoader.h"
#include "playback/player/Tmp_base.h"
#include "shell/main_window/OpenFlowGlobals.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/main_window/TSrtViewerLink.h"
#include "subtitle_views/viewer/TFmSrtViewer.h"
#include "subtitle_views/viewer/TSrtViewerText.h"
#include "subtitles/TSrtViewer.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "support/DiskAudio.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <gtest/gtest.h>

namespace {

constexpr int kRate = MediaFixtures::kTonesRate;
constexpr int kChannels = 2;

// One sentence per sounding stretch of the tones.
const char kTonesSrt[] =
    "1\n00:00:00,000 --> 00:00:01,500\nFirst tone\n\n"
    "2\n00:00:02,000 --> 00:00:03,500\nSecond tone\n\n"
    "3\n00:00:04,000 --> 00:00:05,500\nThird tone\n\n";

// A learner clicks the time tag of the third sentence while the player is
// paused elsewhere: what is heard next starts where that sentence starts.
TEST(ViewerHeard, AClickedTagPlaysItsSentenceFromItsStart) {
  QTemporaryDir mediaDir;
  QString error;
  const QString lesson = MediaFixtures::toneLesson(mediaDir.path(), kTonesSrt, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();

  QByteArray heard;
  long clickFrame = 0;
  {
    DiskAudio disk;
    QTemporaryDir userDir;
    HeadlessProgram program(userDir.path());
    ScriptedMessageBox messages;
    std::unique_ptr<TFmSvPlayer_Main> window = CreateStartupForms(nullptr, new QWidget());
    window->OpenDroppedFiles({lesson});
    PumpFor(50);
    ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->Open().Ready(); }, 15000));
    window->Action(QStringLiteral("ActShowSrtViewer"))->trigger();
    auto *link = dynamic_cast<TSrtViewerLink *>(window->Services().Viewer);
    ASSERT_TRUE(link && link->Window());
    window->MediaPlayer()->PauseByUser(nullptr);
    PumpFor(300);
    TSrtViewerText &text = link->Window()->Text();
    const int tag = text.Engine()->TagRanges[2].first + 2;
    text.Editor()->setSelection(tag, tag);
    clickFrame = long(disk.pcm().size() / (2 * kChannels));
    link->Window()->OnEditorMouseDown(Qt::LeftButton, {}, {});
    PumpFor(800);
    heard = disk.pcm();
    window.reset();
    BassShutdown();  // the sound device goes before the disk driver it writes to
  }
  if (heard.size() / (2 * kChannels) <= clickFrame)
    GTEST_SKIP() << "this process's sound did not reach the disk driver";
  const auto bursts = DiskAudio::bursts(heard.mid(qsizetype(clickFrame) * 2 * kChannels), kChannels,
                                        150, kRate / 40);
  ASSERT_FALSE(bursts.empty()) << "nothing heard after the click";
  const QByteArray media = MediaFixtures::decodeWithFfmpeg(lesson, kRate, kChannels);
  const long first = clickFrame + bursts.front().first;
  const QByteArray block = heard.mid(qsizetype(first) * 2 * kChannels, 256 * 2 * kChannels);
  const long from = MediaFixtures::locateIn(media, block, kChannels, 3 * kRate, 5 * kRate);
  ASSERT_GE(from, 0) << "the sound heard is not from the media near the sentence";
  EXPECT_NEAR(double(from) * 1000 / kRate, 4000.0, 50.0);
}

}  // namespace
