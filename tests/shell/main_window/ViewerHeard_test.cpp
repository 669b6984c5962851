/*
 * Checks by sound that clicking a time tag in the subtitle viewer starts playback at that
 * sentence. The test opens a lesson, pauses, puts the caret in a tag and calls the viewer's mouse
 * handler while the output is recorded. It then decodes the lesson and looks up where the recorded
 * sound lies in it.
 */
#include "HeardProgram.h"
#include "playback/player/Tmp_base.h"
#include "shell/study/TSrtViewerLink.h"
#include "subtitle_views/viewer/TFmSrtViewer.h"
#include "subtitle_views/viewer/TSrtViewerText.h"
#include "subtitles/TSrtViewer.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"

#include <gtest/gtest.h>

namespace {

// A learner clicks the time tag of the third sentence while the player is
// paused elsewhere: what is heard next starts where that sentence starts.
TEST(ViewerHeard, AClickedTagPlaysItsSentenceFromItsStart) {
  QTemporaryDir mediaDir;
  QString error;
  const QString lesson =
      MediaFixtures::toneLesson(mediaDir.path(), MediaFixtures::kTonesSrt, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();

  // Declared outside the block because the program is destroyed at its end, before the comparison.
  QByteArray heard;
  long clickFrame = 0;
  {
    HeardProgram program;
    ASSERT_TRUE(program.Open(lesson));
    TFmSvPlayer_Main &window = program.Window();
    window.Action(QStringLiteral("ActShowSrtViewer"))->trigger();
    auto *link = window.StudyWindows().Find<TSrtViewerLink>();
    ASSERT_TRUE(link && link->Window());
    window.MediaPlayer()->PauseByUser(nullptr);
    program.Settle();
    TSrtViewerText &text = link->Window()->Text();
    // The index counts from 0, so 2 is the third sentence.
    const int tag = text.Engine()->TagRanges[2].first + 2;
    text.Editor()->setSelection(tag, tag);
    // Taken before the click, so the search can start at the sound that follows it.
    clickFrame = program.HeardFrames();
    link->Window()->OnEditorMouseDown(Qt::LeftButton, {}, {});
    program.HearFor(800);
    heard = program.Heard();
  }
  const QByteArray media = MediaFixtures::decodeWithFfmpeg(lesson);
  const double from = FirstHeardMs(media, heard, clickFrame, 4000);
  ASSERT_NE(from, -2) << "nothing this process played reached the disk driver";
  // Starts from 3950 to 4050 ms pass.
  EXPECT_NEAR(from, 4000.0, 50.0) << "the first sound heard after the click";
}

}  // namespace
