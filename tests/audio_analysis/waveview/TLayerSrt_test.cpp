/*
 * Drives the waveform view with mouse events and reads the outcome from the subtitle rows, the
 * player, the undo manager or the drawn bitmap. A page of 20480 ms fills 512 px after a 10 px
 * margin, so a pixel is 40 ms and x is 10 + ms / 40. The rig's three rows run 1000-3000, 4000-6000
 * and 7000-9000 ms, which puts their begins at x 35, 110 and 185 and their ends at 85, 160 and
 * 235. Tests on a dictation bind it to the manager in place of the rig's rows and bind those again
 * before it is destroyed.
 */
#include "audio_analysis/waveview/TLayerSrt.h"
#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/waveview/MarkGeometry.h"
#include "audio_analysis/waveview/TLayerWave.h"
#include "audio_analysis/waveview/TWFPManager.h"
#include "foundation/ConstStrings.h"
#include "platform/widgets/ScreenCursors.h"
#include "subtitle_views/undo/TFmNote_base_undo.h"
#include "subtitle_views/undo/TUndoManager.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include "WaveViewRig.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QFile>
#include <QToolTip>

#include <functional>

#include <gtest/gtest.h>

#include <utility>

namespace {

constexpr int kBand = 60;   // inside the mark band (45..78)
constexpr int kBelow = 90;  // below it

TEST(WaveViewTest, LoadResamplesToTheViewWidth) {
  WaveViewRig rig;
  TWFPManager &manager = rig.form->Manager();
  ASSERT_TRUE(manager.IsLoaded());
  // One point for each pixel column: 512 * 1000 / 20480 = 25.
  EXPECT_EQ(manager.Picture().PointsPerSecond, 25u);
  EXPECT_EQ(manager.TimeToX(4000), rig.xOf(4000));
  EXPECT_EQ(manager.XToTime(rig.xOf(4000)), 4000);
  ASSERT_EQ(manager.Points().Points.size(), 3u);
  EXPECT_EQ(manager.Points().Points[1].BeginX, 110);
  // The wave is drawn in blue on black, in the 64 px band.
  const QImage &bitmap = manager.Wave().Bitmap();
  bool blue = false;
  // One blue pixel anywhere in the column is enough, so the check doesn't depend on how high the
  // tone swings at this time.
  for (int y = 0; y < 64; ++y) blue |= bitmap.pixel(200, y) == TLayerWave::kWaveColor;
  EXPECT_TRUE(blue);
  EXPECT_EQ(bitmap.pixel(5, 30), 0xFF000000u);
}

// Every size change resamples from the file: the tone keeps swinging around
// the band's middle at the new resolution.
TEST(WaveViewTest, ResizingResamplesTheLoadedPicture) {
  WaveViewRig rig;
  for (int width : {800, 532, 1600}) {
    SCOPED_TRACE(width);
    rig.form->resize(width, 104);
    QApplication::processEvents();
    const TwaveformPicInfo &picture = rig.form->Manager().Picture();
    // The 20 px are the two side margins. A wave 800 px wide gives 780 * 1000 / 20480 = 38 after
    // the integer division.
    EXPECT_EQ(picture.PointsPerSecond,
              quint32((rig.form->Manager().Wave().width() - 20) * 1000 / 20480));
    // A point is two bytes, so 200 and 201 are the two of point 100. Reading them as unsigned
    // keeps values above 127 from turning negative.
    const auto *pairs = reinterpret_cast<const uchar *>(picture.Pairs.constData());
    EXPECT_GT(pairs[200], 40);  // the largest of a point
    EXPECT_LT(pairs[201], 20);  // the smallest
  }
}

TEST(WaveViewTest, DamagedOrMissingWaveformsLeaveTheViewEmpty) {
  WaveViewRig rig;
  const QString damaged = rig.dir.filePath("damaged.wForm");
  QFile file(damaged);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // This file can be opened and read, so the load has to fail on its content; the missing one
  // below fails before there is any content.
  file.write(QByteArray(400, '\x07'));
  file.close();
  rig.playerRig.player->SetOpenPhase(
      TOpenPhase::Opening);  // still opening: the learner is told why
  // Has to be in place before the load, which brings up its message while it runs.
  ScriptedMessageBox box;
  TWFPManager &manager = rig.form->Manager();
  EXPECT_FALSE(manager.Load(damaged));
  EXPECT_FALSE(box.shown().isEmpty());
  EXPECT_FALSE(manager.Load(rig.dir.filePath("missing.wForm")));
  manager.Draw(5000, true);  // nothing to draw, nothing breaks
  // With a waveform loaded this press would take hold of row 1's begin. In the empty view it must
  // leave the rows alone.
  rig.press(110, kBand);
  rig.release(110, kBand);
  EXPECT_EQ(rig.handle.GetCount(), 3);
}

// Both halves drag row 1's begin from x 110 to 60, past the end of row 0 at x 85. Without Ctrl it
// stops at 87, which is (87 - 10) * 40 = 3080 ms, and the release changes nothing more. With Ctrl
// it reaches 60, which is 2000 ms, and the rows overlap until the release.
TEST(WaveViewTest, BeginDragStopsAtThePreviousEndUnlessCtrlIsHeld) {
  {
    SCOPED_TRACE("without Ctrl");
    WaveViewRig rig;
    rig.press(110, kBand);
    rig.move(100, kBand);
    rig.move(60, kBand);
    EXPECT_TRUE(rig.form->Manager().Marks().Dragging());
    EXPECT_EQ(rig.handle.GetStart(1), 3080);  // 2 px right of the end at 3000 ms
    rig.release(60, kBand);
    EXPECT_FALSE(rig.form->Manager().Marks().Dragging());
    EXPECT_EQ(rig.handle.GetCount(), 3);
    EXPECT_EQ(rig.handle.GetStart(1), 3080);
    EXPECT_EQ(rig.handle.GetEnd(0), 3000);
  }
  {
    SCOPED_TRACE("with Ctrl");
    WaveViewRig rig;
    rig.press(110, kBand, Qt::LeftButton, Qt::ControlModifier);
    rig.move(100, kBand, Qt::LeftButton, Qt::ControlModifier);
    rig.move(60, kBand, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(rig.handle.GetStart(1), 2000);  // passed the end at 3000 ms
    rig.release(60, kBand, Qt::LeftButton, Qt::ControlModifier);
    // The release merged the row it passed.
    ASSERT_EQ(rig.handle.GetCount(), 2);
    // The merged row keeps the begin of the row passed and the end of the row dragged; the 2000 ms
    // where the drag stopped is gone.
    EXPECT_EQ(rig.handle.GetStart(0), 1000);
    EXPECT_EQ(rig.handle.GetEnd(0), 6000);
    EXPECT_TRUE(rig.handle.GetText(0).contains("one"));
    EXPECT_TRUE(rig.handle.GetText(0).contains("two"));
  }
}

TEST(WaveViewTest, ReleasingCtrlDuringADragBringsTheLimitBack) {
  WaveViewRig rig;
  rig.press(110, kBand, Qt::LeftButton, Qt::ControlModifier);
  rig.move(100, kBand, Qt::LeftButton, Qt::ControlModifier);
  rig.move(60, kBand, Qt::LeftButton, Qt::ControlModifier);
  // No mouse move follows, so the key release itself must apply the limit again to the place the
  // mouse was last at. With the begin back at 3080 ms, the release finds no row passed and merges
  // nothing.
  rig.form->Manager().Marks().CtrlKeyUp(Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(rig.handle.GetStart(1), 3080);
  rig.release(60, kBand);
  EXPECT_EQ(rig.handle.GetCount(), 3);
}

// Fixes the order of the edit events through a whole drag, since undo depends on it: the drag has
// to become one step, not one for each move. Ctrl changes only the last notice as long as no row
// is passed.
TEST(WaveViewTest, DragEventsAndOneUndoRestoringIt) {
  struct Row {
    const char *name;
    Qt::KeyboardModifiers modifiers;
    const char *releaseNotice;
  } rows[] = {{"plain", Qt::NoModifier, "notice 4 1"}, {"Ctrl", Qt::ControlModifier, "notice 3 1"}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    WaveViewRig rig;
    TFmNote_base_undo undo;
    // The rig's own handlers write the event list checked below. They are kept and called first,
    // so that the undo manager can listen as well without silencing them.
    const auto before = rig.handle.OnBeforeEdit;
    const auto after = rig.handle.OnAfterEdit;
    rig.handle.OnBeforeEdit = [&](TSrtHandle_base *h, quint8 kind, int first, int last) {
      before(h, kind, first, last);
      undo.BeforeSubtEdit(h, kind, first, last);
    };
    rig.handle.OnAfterEdit = [&](TSrtHandle_base *h, quint8 kind, int first, int last) {
      after(h, kind, first, last);
      undo.AfterSubtEdit(h, kind, first, last);
    };
    rig.press(110, kBand, Qt::LeftButton, row.modifiers);
    rig.move(105, kBand, Qt::LeftButton, row.modifiers);
    rig.move(100, kBand, Qt::LeftButton, row.modifiers);
    rig.move(95, kBand, Qt::LeftButton, row.modifiers);
    rig.release(95, kBand, Qt::LeftButton, row.modifiers);
    // The press, three moves and release give just two pairs of \"after 7\" and \"notice 5\", and
    // a single \"before 6\" ahead of them. A change in how often the drag reports would show here
    // before it showed in the undo count.
    EXPECT_EQ(rig.events,
              (QStringList{"notice 8 1", "before 6 1", "after 7 1", "notice 5 1", "after 7 1",
                           "notice 5 1", "before 8 1", "after 8 1", row.releaseNotice}));
    // The last move counts: (95 - 10) * 40 = 3400 ms.
    EXPECT_EQ(rig.handle.GetStart(1), 3400);
    ASSERT_EQ(undo.Manager()->UndoCount(), 1);
    undo.Manager()->Undo();
    EXPECT_EQ(rig.handle.GetCount(), 3);
    EXPECT_EQ(rig.handle.GetStart(1), 4000);
    EXPECT_EQ(rig.handle.GetEnd(1), 6000);
    EXPECT_EQ(rig.handle.GetText(1), "two");
  }
}

// Undo takes a right click's sentence back whole: the rows, and the subtitle unchanged again, so
// leaving asks nothing; redo brings the change back.
TEST(WaveViewTest, UndoTakesARightClickSentenceBack) {
  WaveViewRig rig;
  TFmNote_base_undo undo;
  // These take the place of the rig's handlers, so the event list stays out of this test; only the
  // undo manager hears of the edits.
  rig.handle.OnBeforeEdit = [&](TSrtHandle_base *h, quint8 kind, int first, int last) {
    undo.BeforeSubtEdit(h, kind, first, last);
  };
  rig.handle.OnAfterEdit = [&](TSrtHandle_base *h, quint8 kind, int first, int last) {
    undo.AfterSubtEdit(h, kind, first, last);
  };
  // The rows must start unmodified, or the check after the undo couldn't tell a restored flag from
  // one that was never clear.
  ASSERT_FALSE(rig.handle.GetModified());
  // x 260 is 10000 ms, after the last row's end at 9000, so the click adds a fourth row.
  rig.press(260, kBand, Qt::RightButton);
  rig.release(260, kBand, Qt::RightButton);
  ASSERT_EQ(rig.handle.GetCount(), 4);
  EXPECT_TRUE(rig.handle.GetModified());
  undo.Manager()->Undo();
  EXPECT_EQ(rig.handle.GetCount(), 3);
  EXPECT_FALSE(rig.handle.GetModified()) << "the rows are the file's again";
  undo.Manager()->Redo();
  EXPECT_EQ(rig.handle.GetCount(), 4);
  EXPECT_TRUE(rig.handle.GetModified());
}

// A dictation's text and the format of each of its characters.
struct DictationText {
  QString text;
  QList<RichCharFormat> formats;
  // Compares the formats too, so an undo that brings back the right characters in another font
  // still counts as different.
  bool operator==(const DictationText &) const = default;
};

// Takes a copy of the document's state, which later edits leave as it was; the test holds one from
// before the edit and one from after it to compare undo and redo with.
DictationText textOf(const TLrcRtfHandle &dictation) {
  const RichDocument &doc = *dictation.GetEditor();
  DictationText out{doc.text(), {}};
  for (int i = 0; i < doc.length(); ++i) out.formats.append(doc.charFormatAt(i));
  return out;
}

// On a dictation (its sentences are the time tags of its text) each waveform edit is one step that
// Undo takes back and Redo brings again: the text as it was, to the last line break and font,
// and unchanged again after an undo of its first edit.
TEST(WaveViewTest, UndoTakesAWaveformEditOfADictationBack) {
  struct Row {
    const char *name;
    // Gets the rig and not the dictation: the edit has to come in through the view's mouse
    // handling, which works on whichever handle is bound.
    std::function<void(WaveViewRig &)> edit;
    QList<qint32> starts;  // after the edit
  } rows[] = {
      {"a right click adds a sentence at the end",
       [](WaveViewRig &rig) {
         rig.press(260, kBand, Qt::RightButton);
         rig.release(260, kBand, Qt::RightButton);
       },
       {1000, 4000, 7000, 10000}},
      {"a right click adds a sentence between two",
       [](WaveViewRig &rig) {
         rig.press(rig.xOf(5600), kBand, Qt::RightButton);
         rig.release(rig.xOf(5600), kBand, Qt::RightButton);
       },
       {1000, 4000, 5600, 7000}},
      {"Shift+Alt deletes a sentence",
       [](WaveViewRig &rig) {
         const auto both = Qt::ShiftModifier | Qt::AltModifier;
         rig.press(110, kBand, Qt::RightButton, both);
         rig.release(110, kBand, Qt::RightButton, both);
       },
       {1000, 7000}},
      {"a begin dragged",
       [](WaveViewRig &rig) {
         rig.press(110, kBand);
         rig.move(105, kBand);
         rig.move(100, kBand);
         rig.move(95, kBand);
         rig.release(95, kBand);
       },
       {1000, 3400, 7000}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    WaveViewRig rig;
    const QString file = rig.dir.filePath("lesson.lrc-rtf");
    // Three time tags make three sentences that begin where the rig's rows do, so the same x
    // positions serve for both.
    ASSERT_TRUE(
        TLrcRtfHandle::SaveLrcRtfDocument(file, "\r[0:01.00] one\r[0:04.00] two\r[0:07.00] three"));
    TLrcRtfHandle dictation;
    ASSERT_TRUE(dictation.CreateOwnEditorFromFile(file));
    TFmNote_base_undo undo;
    dictation.OnBeforeEdit = [&](TSrtHandle_base *h, quint8 kind, int first, int last) {
      undo.BeforeSubtEdit(h, kind, first, last);
    };
    dictation.OnAfterEdit = [&](TSrtHandle_base *h, quint8 kind, int first, int last) {
      undo.AfterSubtEdit(h, kind, first, last);
    };
    // From here the mouse edits the dictation. The redraw puts its marks on the page in place of
    // those of the rig's rows.
    rig.form->Manager().BindHandle(&dictation);
    rig.form->Manager().Draw(0, true);
    const DictationText before = textOf(dictation);
    ASSERT_FALSE(dictation.GetModified());

    row.edit(rig);
    QList<qint32> starts;
    for (int i = 0; i < dictation.GetCount(); ++i) starts << dictation.GetStart(i);
    ASSERT_EQ(starts, row.starts);
    const DictationText edited = textOf(dictation);
    // Taking a sentence in or out touches a tag and the text around it, yet it must arrive as one
    // step, or a single undo would leave the text half restored.
    ASSERT_EQ(undo.Manager()->UndoCount(), 1);

    undo.Manager()->Undo();
    EXPECT_TRUE(textOf(dictation) == before) << textOf(dictation).text.toStdString();
    EXPECT_EQ(dictation.GetCount(), 3);
    EXPECT_EQ(dictation.GetStart(1), 4000);
    EXPECT_FALSE(dictation.GetModified());
    undo.Manager()->Redo();
    // Redo is held to the text and formats right after the edit, not only to the sentence count,
    // which could match with a line break lost.
    EXPECT_TRUE(textOf(dictation) == edited) << textOf(dictation).text.toStdString();
    EXPECT_EQ(dictation.GetCount(), row.starts.size());
    EXPECT_TRUE(dictation.GetModified());
    // The dictation is declared after the rig and so destroyed before it. Binding the rig's rows
    // again keeps the manager from pointing at a handle that is gone.
    rig.form->Manager().BindHandle(&rig.handle);
  }
}

// The learner typed into the stretch an edit changed: undoing it would take the typing with it,
// so the dictation stays as the learner left it.
TEST(WaveViewTest, UndoLeavesADictationAloneWhereTheLearnerTypedSince) {
  WaveViewRig rig;
  const QString file = rig.dir.filePath("lesson.lrc-rtf");
  ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(file, "\r[0:01.00] one\r[0:04.00] two"));
  TLrcRtfHandle dictation;
  ASSERT_TRUE(dictation.CreateOwnEditorFromFile(file));
  TFmNote_base_undo undo;
  dictation.OnBeforeEdit = [&](TSrtHandle_base *h, quint8 kind, int first, int last) {
    undo.BeforeSubtEdit(h, kind, first, last);
  };
  dictation.OnAfterEdit = [&](TSrtHandle_base *h, quint8 kind, int first, int last) {
    undo.AfterSubtEdit(h, kind, first, last);
  };
  rig.form->Manager().BindHandle(&dictation);
  rig.form->Manager().Draw(0, true);
  // 2400 ms is x 70, between the two begins, so the new sentence gets a tag in the middle of the
  // text.
  rig.press(rig.xOf(2400), kBand, Qt::RightButton);
  rig.release(rig.xOf(2400), kBand, Qt::RightButton);
  ASSERT_EQ(dictation.GetCount(), 3);
  TTntCustomRichEdit_Rx &editor = *dictation.GetEditor();
  const int tag = int(editor.text().indexOf("[0:02.40]"));
  ASSERT_GE(tag, 0);
  // The tag is 9 characters long, so the caret goes one character behind it, inside the stretch
  // that the click changed. The selection is empty: the typing is inserted and replaces nothing.
  editor.setSelection(tag + 10, tag + 10);
  editor.replaceSelection("typed");
  const QString typed = editor.text();
  undo.Manager()->Undo();
  EXPECT_EQ(editor.text(), typed);
  rig.form->Manager().BindHandle(&rig.handle);
}

// The height at the release decides: the same drag let go inside the band would move the begin to
// x 106. Row 2 moves up, so row 1 now begins at 7000 ms.
TEST(WaveViewTest, ReleaseBelowTheBandDeletesTheRow) {
  WaveViewRig rig;
  rig.press(110, kBand);
  rig.move(108, kBand);
  rig.move(106, kBelow);
  rig.release(106, kBelow);
  ASSERT_EQ(rig.handle.GetCount(), 2);
  EXPECT_EQ(rig.handle.GetStart(1), 7000);
  EXPECT_TRUE(rig.events.contains("after 9 1"));
  EXPECT_TRUE(rig.events.contains("notice 2 1"));
}

// The next begin is at x 185, so the end stops at 184: (184 - 10) * 40 = 6960 ms. The mouse goes
// on to 700, past the view's right side, and the drag must still follow it and finish there.
TEST(WaveViewTest, EndDragStopsBeforeTheNextRowEvenReleasedOutside) {
  WaveViewRig rig;
  const int endX = rig.xOf(6000);
  rig.press(endX, kBand);
  rig.move(endX + 2, kBand);
  rig.move(700, kBand);
  rig.release(700, kBand);  // outside the view
  ASSERT_EQ(rig.handle.GetCount(), 3);
  EXPECT_EQ(rig.handle.GetEnd(1), 6960);  // 1 px before the next begin at 7000 ms
}

// The note texts as a language file gives them: its reader drops their outer
// blanks. The program's own texts come back at the end.
class EnglishEditNotes {
 public:
  // Swapping leaves the program's own text in the array, so the same swap in the destructor puts
  // it back, also when a failed assertion leaves the test early.
  EnglishEditNotes() {
    for (auto &[text, english] : m_texts) std::swap(*text, english);
  }
  ~EnglishEditNotes() {
    for (auto &[text, english] : m_texts) std::swap(*text, english);
  }

 private:
  // The left side points at the program's global strings, so the change reaches all code that
  // reads them while this object lives.
  std::pair<QString *, QString> m_texts[5] = {
      {&cnts_WaveEdit_Added, "Sentence added at"},
      {&cnts_WaveEdit_StartSet, "Sentence start moved to"},
      {&cnts_WaveEdit_EndSet, "Sentence end moved to"},
      {&cnts_WaveEdit_Deleted, "Sentence deleted"},
      {&cnts_WaveEdit_Undo, "(Undo takes it back)"},
  };
};

// A right click edits by the modifiers held, and a note at the click names the
// edit in words apart.
TEST(WaveViewTest, RightClickEditsByModifierAndSaysSo) {
  // Lives through all the rows, because the notes are compared word for word with the English
  // texts.
  EnglishEditNotes english;
  struct Row {
    const char *name;
    Qt::KeyboardModifiers modifiers;
    int x;
    int count;
    int row;
    qint32 start;
    qint32 end;
    const char *note;
  } rows[] = {
      {"Shift sets the begin", Qt::ShiftModifier, 100, 3, 1, 3600, 6000,
       "Sentence start moved to 00:03,6 (Undo takes it back)"},
      {"Alt sets the end", Qt::AltModifier, 170, 3, 1, 4000, 6400,
       "Sentence end moved to 00:06,4 (Undo takes it back)"},
      {"Shift+Alt deletes", Qt::ShiftModifier | Qt::AltModifier, 110, 2, 1, 7000, 9000,
       "Sentence deleted (Undo takes it back)"},
      {"plain adds", Qt::NoModifier, 260, 4, 3, 10000, 10400,
       "Sentence added at 00:10,0 (Undo takes it back)"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    WaveViewRig rig;
    // Sends away the note of the row before, so that the text read below belongs to this click.
    QToolTip::hideText();
    rig.press(row.x, kBand, Qt::RightButton, row.modifiers);
    rig.release(row.x, kBand, Qt::RightButton, row.modifiers);
    QApplication::processEvents();  // the note shows once the release has run its course
    ASSERT_EQ(rig.handle.GetCount(), row.count);
    // The clicks at 100 and 170 are 3600 and 6400 ms, and only the named side of row 1 moves. The
    // plain click at 260 makes a row of 400 ms from 10000. After the deletion, row 1 is the former
    // row 2.
    EXPECT_EQ(rig.handle.GetStart(row.row), row.start);
    EXPECT_EQ(rig.handle.GetEnd(row.row), row.end);
    EXPECT_EQ(QToolTip::text().toStdString(), row.note);
  }
}

// Clicks above the band at y 30 set the loop in this repeat mode. The order matters: the right
// click needs the play position at 10000 ms, behind the click at 4000, to have a B to loop to.
TEST(WaveViewTest, TwoPressAbClicksSetTheLoop) {
  WaveViewRig rig;
  Tmp_base &player = *rig.playerRig.player;
  player.SetRepeatMode(kRepeatAbKey);
  player.SeekTo(10000);
  // A right click before the play position loops from the click to it.
  rig.press(110, 30, Qt::RightButton);
  rig.release(110, 30, Qt::RightButton);
  EXPECT_EQ(player.Repeat().SectionA, 4000);
  EXPECT_EQ(player.Repeat().SectionB, 10000);
  EXPECT_EQ(player.Repeat().AbKeyState, 1);
  EXPECT_EQ(player.Repeat().RepeatMode, kRepeatAbKey);
  // The player must also stop at B, or the loop would be set but never turn back there.
  EXPECT_EQ(player.Marks().StopMs, 10000);
  // A left click starts a new loop running to the media end.
  rig.press(210, 30);
  rig.release(210, 30);
  // x 210 is 8000 ms. Until a B is given the loop runs to 60000, the end of the media, and the key
  // state goes back to 0.
  EXPECT_EQ(player.Repeat().SectionA, 8000);
  EXPECT_EQ(player.Repeat().SectionB, 60000);
  EXPECT_EQ(player.Repeat().AbKeyState, 0);
  EXPECT_EQ(rig.handle.GetCount(), 3);  // the marks are left alone
}

// Pressing at 300 and letting go at 350 selects (300 - 10) * 40 = 11600 to 13600 ms. The two
// pixels read lie inside and outside that range, so a highlight over the whole view would fail
// too.
TEST(WaveViewTest, SelectionTurnsTheLoopOnAndHighlights) {
  WaveViewRig rig;
  Tmp_base &player = *rig.playerRig.player;
  rig.press(300, 30);
  rig.move(310, 30);
  rig.move(350, 30);
  rig.release(350, 30);
  EXPECT_TRUE(player.Repeat().WaveLoop);
  EXPECT_EQ(player.Repeat().WaveLoopStart, 11600);
  EXPECT_EQ(player.Repeat().WaveLoopEnd, 13600);
  const QImage &bitmap = rig.form->Manager().Wave().Bitmap();
  EXPECT_EQ(bitmap.pixel(320, 0), TLayerWave::kSelectionBackground);
  EXPECT_EQ(bitmap.pixel(200, 0), 0xFF000000u);
  // A click (no move) turns it off again and goes to the time.
  rig.press(400, 30);
  rig.release(400, 30);
  EXPECT_FALSE(player.Repeat().WaveLoop);
  EXPECT_EQ(player.Marks().ClickMs, 15600);
}

TEST(WaveViewTest, TheCursorShowsTheZone) {
  WaveViewRig rig;
  const QList<int> numbers = {201, 202, 203, 204, 205, 206, 207, 208};
  // Gives each number a standard shape of its own, from UpArrowCursor for 201 upwards, so that
  // comparing shapes is enough to tell which number the view chose.
  for (int n : numbers) SetScreenCursor(n, QCursor(Qt::CursorShape(n - 201 + Qt::UpArrowCursor)));
  rig.form->Manager().Marks().SetZoneCursors(numbers);
  struct Row {
    const char *name;
    int x, y;
    int number;
  } rows[] = {{"page back", 4, 40, 207},         {"page forward", 525, 40, 208},
              {"a mark", 110, kBand, 206},       {"below the band", 300, kBelow, 202},
              {"a new selection", 300, 30, 203}, {"the play strip", 300, 4, 205}};
  QWidget &wave = rig.form->Manager().Wave();
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // Moves with no button held: the cursor has to follow the zone before anything is pressed.
    rig.move(row.x, row.y, Qt::NoButton);
    EXPECT_EQ(wave.cursor().shape(), ScreenCursor(row.number).shape());
  }
  // In this mode the same place on a mark shows 201 instead of 206, as clicks there set the loop.
  rig.playerRig.player->SetRepeatMode(kRepeatAbKey);
  rig.move(110, kBand, Qt::NoButton);
  EXPECT_EQ(wave.cursor().shape(), ScreenCursor(201).shape());
}

TEST(WaveViewTest, PageZonesAndTheTopStrip) {
  WaveViewRig rig;
  Tmp_base &player = *rig.playerRig.player;
  rig.press(525, 40);
  rig.release(525, 40);
  // The next page starts a little before the end of this one, by the overlap, so a sentence cut at
  // the page's edge can be seen on.
  EXPECT_EQ(rig.form->Manager().Wave().PageStart, 20480 - rig.form->Manager().Wave().OverlapMs);
  const bool paused = player.IsPaused();
  rig.press(200, 4);
  rig.release(200, 4);
  // Compared with the state just before the click, so the test holds whether the player was paused
  // or playing.
  EXPECT_NE(player.IsPaused(), paused);
}

}  // namespace
