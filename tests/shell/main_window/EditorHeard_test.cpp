#include "HeardProgram.h"
#include "playback/player/Tmp_base.h"
#include "shell/study/TSrtEditorLink.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// One sentence per sounding stretch of the tones.
const char kEditorTonesSrt[] =
    "1\n00:00:00,000 --> 00:00:01,500\none\n\n"
    "2\n00:00:02,000 --> 00:00:03,500\ntwo\n\n"
    "3\n00:00:04,000 --> 00:00:05,500\nthree\n\n";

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
    HeardProgram program;
    ASSERT_TRUE(program.Open(lesson));
    TFmSvPlayer_Main &window = program.Window();
    window.Action(QStringLiteral("ActShowSrtEditor"))->trigger();
    auto *link = window.StudyWindows().Find<TSrtEditorLink>();
    ASSERT_TRUE(link && link->Window());
    TFmSrtEditor &editor = *link->Window();
    window.MediaPlayer()->PauseByUser(nullptr);
    // Pause at sentence end, from the editor's own button.
    editor.btnRepMdAutoPause->click();
    ASSERT_EQ(window.MediaPlayer()->Repeat().RepeatMode, 4);
    editor.FocusRow(0);
    const long rowFrame = program.Settle();
    editor.EditorAction(QStringLiteral("ActRowPlay"))->trigger();
    ASSERT_TRUE(program.HearUntilStopped(rowFrame)) << "the first row";
    editor.Mocontent->setPlainText(QStringLiteral("first sentence"));
    pressFrame = program.HeardFrames();
    editor.EditorAction(QStringLiteral("ActRowNext_PlayCont"))->trigger();
    ASSERT_TRUE(program.HearUntilStopped(pressFrame)) << "the second row";
    heard = program.Heard();
    storedText = SubtitlePool->GetMainHandle()->GetRawText(0);
    EXPECT_EQ(editor.Session().EditedRow(), 1);
  }
  EXPECT_EQ(storedText, "first sentence");
  ASSERT_GT(heard.size() / kHeardFrameBytes, pressFrame)
      << "nothing this process played reached the disk driver";
  const QByteArray media = MediaFixtures::decodeWithFfmpeg(lesson);
  const auto before = HeardRuns(heard.left(qsizetype(pressFrame) * kHeardFrameBytes));
  const auto after = HeardRuns(heard.mid(qsizetype(pressFrame) * kHeardFrameBytes));
  ASSERT_FALSE(before.empty()) << "the first row was not heard";
  ASSERT_FALSE(after.empty()) << "nothing heard after storing the line";
  // The first row's sound ends with the row (the pause at its end).
  EXPECT_NEAR(LastHeardMs(media, heard, before.back().last, 1500), 1500.0, 50.0);
  // After the press: the second sentence from its start up to its end.
  const long firstAfter = pressFrame + after.front().first;
  EXPECT_NEAR(HeardMsNear(media, heard, firstAfter, 2000), 2000.0, 50.0);
  EXPECT_NEAR(LastHeardMs(media, heard, pressFrame + after.back().last, 3500), 3500.0, 50.0);
}

}  // namespace
