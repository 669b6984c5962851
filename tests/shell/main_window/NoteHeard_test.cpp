/*
 * Runs the real program on short tone lessons and checks what a learner would notice. One test
 * records the sound after a click on a note's time tag and finds the place in the media it came
 * from; the other follows undo and redo through an edit, an undo and the opening of a second
 * lesson. Both take their files from TonesLesson and must let events run until the media is ready
 * before they go on.
 */
#include "HeardProgram.h"
#include "foundation/ConfirmSaveW.h"
#include "notes/TFmNote.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/panels/IDockedPane.h"
#include "platform/richedit/RichEditView.h"
#include "playback/engines/BassLoader.h"
#include "playback/player/Tmp_base.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// The tones with their subtitle beside them, in a folder of the test's own.
struct TonesLesson {
  // If the tones cannot be made, media and second stay empty and error holds the reason; the tests
  // check media first and print it.
  QTemporaryDir dir;
  QString media, second;
  QString error;

  TonesLesson() {
    const QString tones = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr, &error);
    if (tones.isEmpty()) return;
    for (const char *name : {"lesson", "second"}) {
      // Each copy has a subtitle with the same base name beside it, so opening the media alone
      // brings up its rows.
      QFile::copy(tones, dir.filePath(QLatin1String(name) + ".mp3"));
      QFile srt(dir.filePath(QLatin1String(name) + ".srt"));
      if (srt.open(QIODevice::WriteOnly)) srt.write(MediaFixtures::kTonesSrt);
    }
    media = dir.filePath("lesson.mp3");
    second = dir.filePath("second.mp3");
  }
};

TFmNote &noteWindowOf(TFmSvPlayer_Main &main) {
  // Works only with the real note window registered: FakeNoteWindow has a null Pane() and would
  // not do here.
  return *dynamic_cast<TFmNote *>(main.StudyWindows().Find<INoteWindowServices>()->Pane()->Self());
}

void clickAt(QWidget *view, const QPoint &point) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    // Qt reports the buttons still held after the event, so the press carries the left button and
    // the release none.
    QMouseEvent event(type, point, view->mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &event);
  }
}

// Where a click lands on the character at `pos`.
QPoint pointOfChar(const RichEditView &view, int pos) {
  // Tries every second pixel, row by row, and takes the first point the view itself maps to `pos`.
  // If no such point hits, the character's own position has to do.
  for (int y = 0; y < view.viewport()->height(); y += 2)
    for (int x = 0; x < view.viewport()->width(); x += 2)
      if (view.charFromPos({x, y}) == pos) return {x, y};
  return view.posFromChar(pos);
}

// While the lesson plays in the pause before the second sentence, the learner
// clicks the time tag of the third in the note: what is heard next starts
// where that sentence starts.
TEST(NoteHeard, AClickedTagPlaysItsSentenceFromItsStart) {
  TonesLesson lesson;
  ASSERT_FALSE(lesson.media.isEmpty()) << lesson.error.toStdString();
  QByteArray heard;
  // Declared outside the block with the recording, because both are compared only after the
  // program has been closed.
  long clickFrame = 0;
  {
    HeardProgram program;
    ASSERT_TRUE(program.Open(lesson.media));
    TFmSvPlayer_Main &window = program.Window();
    TFmNote &note = noteWindowOf(window);
    note.InsertNoteByKind(0, 4200);  // SA: the sentence around 4.2 s, tagged at its start
    TRhNotSubMgr_Note &pane = note.NotePane();
    ASSERT_EQ(pane.Engine()->TagRanges.size(), 1);
    auto *view = dynamic_cast<RichEditView *>(pane.View());
    ASSERT_TRUE(view && view->isVisible());
    window.MediaPlayer()->GotoTime(false, nullptr, 1600);
    window.MediaPlayer()->PlayByUser(nullptr);
    program.HearFor(100);
    // Two characters into the tag, so that the click falls within its text and not on its edge.
    const int tag = pane.Engine()->TagRanges[0].first + 2;
    // Read before the click, so that sound from before it is left out of the comparison.
    clickFrame = program.HeardFrames();
    clickAt(view->viewport(), pointOfChar(*view, tag));
    program.HearFor(800);
    heard = program.Heard();
  }
  const QByteArray media = MediaFixtures::decodeWithFfmpeg(lesson.media);
  const double from = FirstHeardMs(media, heard, clickFrame, 4000);
  ASSERT_NE(from, -2) << "nothing this process played reached the disk driver";
  // The note was inserted at 4200 ms but its sentence starts at 4000. Playing from the insertion
  // time would be 200 ms off, well outside the 50 allowed.
  EXPECT_NEAR(from, 4000.0, 50.0) << "the first sound heard after the click";
}

// The learner leaves the edited subtitle unsaved.
struct DontSaveTheSubtitle : IConfirmSavePresenter {
  // Answers at once, so the next open does not wait for someone to decide about the edited
  // subtitle.
  int AskSave(const QString &) override { return kSaveAnswerDontSave; }
};

// Edits of the open media's subtitle are undone from the main window's
// command; a new media forgets them.
TEST(UndoLink, TheMainWindowUndoesSubtitleEditsUntilTheNextMedia) {
  TonesLesson lesson;
  ASSERT_FALSE(lesson.media.isEmpty()) << lesson.error.toStdString();
  QTemporaryDir userDir;
  HeadlessProgram program(userDir.path());
  ScriptedMessageBox messages;
  // Made directly, without MainWindowRig::Start, so the study windows of the start-up stay
  // registered.
  std::unique_ptr<TFmSvPlayer_Main> window = CreateStartupForms(nullptr, new QWidget());
  ASSERT_NE(window->Subtitles()->Undo(), nullptr);
  QAction *undo = window->Action(QStringLiteral("ActEditSubT_undo"));
  QAction *redo = window->Action(QStringLiteral("ActEditSubT_redo"));
  EXPECT_FALSE(undo->isEnabled());
  window->OpenFlow().OpenDroppedFiles({lesson.media});
  PumpFor(50);
  ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->Open().Ready(); }, 15000));
  TSrtHandle_base *subtitle = SubtitlePool->GetMainHandle();
  ASSERT_NE(subtitle, nullptr);
  ASSERT_EQ(int(subtitle->Rows.size()), 3);
  // Deletes the middle one of three rows; undo must bring the count from 2 back to 3 and make redo
  // available.
  subtitle->DeleteRowNotify(1);
  EXPECT_EQ(int(subtitle->Rows.size()), 2);
  EXPECT_TRUE(undo->isEnabled());
  undo->trigger();
  EXPECT_EQ(int(subtitle->Rows.size()), 3);
  EXPECT_TRUE(redo->isEnabled());
  // A new edit gives the next media something to forget; without it, undo being off at the end
  // would prove little.
  subtitle->DeleteRowNotify(0);
  DontSaveTheSubtitle dontSave;
  IConfirmSavePresenter *previous = SetConfirmSavePresenter(&dontSave);
  window->OpenFlow().OpenDroppedFiles({lesson.second});
  PumpFor(50);
  // The first lesson may still count as ready at this point, so the file name has to match as
  // well.
  ASSERT_TRUE(PumpUntil(
      [&] {
        return window->MediaPlayer()->Open().FileName == lesson.second &&
               window->MediaPlayer()->Open().Ready();
      },
      15000));
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  // The presenter is a local object, so the former one is put back before it goes out of scope.
  SetConfirmSavePresenter(previous);
  // The window goes first, so that nothing in it still needs the sound library when that is shut
  // down.
  window.reset();
  BassShutdown();
}

}  // namespace
