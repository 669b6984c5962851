/*
 * Drives a real TFmNote window, headless, through fakes for the player, the media, the message
 * boxes and the main window, and checks the text, formats and settings that come out. Most tests
 * share a fixture that builds a fresh window; they act through its actions, buttons or sent key
 * events and then read the editors back. A few rules for split widths, skip statistics and
 * subtitle conversion are called directly, without a window. The mode of the program, the settings
 * file name and the colour editor hook are global, so a test that changes one puts it back before
 * it ends.
 */
#include "notes/TFmNote.h"

#include "NotePaneRig.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "notes/INoteMainWindow.h"
#include "notes/NoteWindowRules.h"
#include "notes/TFmNoteFontBar.h"
#include "notes/TFmNote_SearchDlg.h"
#include "notes/TReplaceTextMatch_Note.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/spell/TchiAddictSpell.h"
#include "platform/widgets/TCoolBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <array>

#include <gtest/gtest.h>

namespace {

// Stands in for the main window: the note window asks it for state and reports to it, and the
// tests read back what it was told. The project is a plain member handed out by pointer, so a test
// sets pane modes or records in it directly.
struct FakeNoteMain : INoteMainWindow {
  bool SubtitleLoading() override { return false; }
  bool WaveDragging() override { return false; }
  TMFOptsHandle_base *Project() override { return &project; }
  quint16 CodePageOption() override { return 0; }
  void DictationChanged() override { ++dictationChanges; }
  void SetDictationSaveEnabled(bool on) override { dictationSave = on; }
  bool PaneCaptionsShown() override { return true; }
  // One main window action is known here; other names get nullptr, so the note window also runs
  // with its remaining lookups unanswered.
  QAction *MainAction(const char *name) override {
    return QLatin1String(name) == "ActNote_showCoolBar" ? &noteToolBar : nullptr;
  }

  TMFOptsHandle_base project;
  QAction noteToolBar;
  // A running count rather than a flag, so a test can compare it before and after one step and
  // ignore what the set-up caused.
  int dictationChanges = 0;
  bool dictationSave = true;
};

// Member order matters: the window comes last, so it is built when the fakes exist and destroyed
// before them. It holds on to `main`, which therefore has to outlive it.
class NoteWindow : public ::testing::Test {
 protected:
  ScopedLinkNoteOptions options;
  FakeNotePlayer player;
  FakeTicks ticks;
  FakeCurrentMedia media;
  ScriptedMessageBox messages;
  FakeNoteMain main;
  TFmNote window{main};
};

TEST(NoteWindowRules, SplitOfThePanes) {
  struct Row {
    const char *name;
    // The splitter is taken off before dividing: (505 - 5) * 40 / 100 = 200, and back again 200 *
    // 100 / 500 = 40. The third row gives 100 * 33 / 100 = 33.
    int percent, clientWidth, noteWidth;
  } rows[] = {
      {"40 % of 505 px beside a 5 px splitter", 40, 505, 200},
      {"all of it", 100, 505, 500},
      {"whole-number division", 33, 105, 33},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NoteSplitWidth(row.percent, row.clientWidth, 5), row.noteWidth);
    // The last argument is the share to keep when there is no room; -1 can't be a real share, so
    // it would show up if the fallback were taken by mistake.
    EXPECT_EQ(NoteSplitPercent(row.noteWidth, row.clientWidth, 5, -1), row.percent);
  }
  // No room to divide keeps the old share instead of dividing by zero.
  EXPECT_EQ(NoteSplitPercent(0, 5, 5, 40), 40);
  // A client area narrower than the splitter (3 against 5) leaves a negative width and is treated
  // like zero.
  EXPECT_EQ(NoteSplitPercent(0, 3, 5, 40), 40);
}

TEST(NoteWindowRules, SkipStatistics) {
  // The second skip has a negative end and so runs to the end of the media: 62000 - 60000 = 2000
  // ms. With the first one's 2500 ms that makes 4500 ms skipped and 62000 - 4500 = 57500 ms
  // played.
  const QString text = SkipStatisticsText({{1000, 3500}, {60000, -99}}, 62000);
  EXPECT_EQ(text.toStdString(),
            "media total time =00:01:02,000\r\n"
            "total   play  time =00:00:57,500\r\n"
            "total   skip  time =00:00:04,500\r\n"
            "   \r\n   \r\n   \r\n   \r\n"
            " period               skip from             to \r\n"
            "00:00:02,500      00:00:01,000      00:00:03,500\r\n"
            "00:00:02,000      00:01:00,000      00:01:02,000");
}

TEST_F(NoteWindow, TeacherMarksGoBehindTheTagBeforeTheCaret) {
  TRhNotSubMgr_Note &note = window.NotePane();
  SetNoteText(*note.Editor(), "[0:01.00] one\n[0:05.00] five");
  struct Row {
    const char *name;
    int kind;
    QString mark;
    // Colours are in TColor order, 0x00BBGGRR, so 0x0000FF is red.
    TColor color;
  } rows[] = {
      {"SkipOn in white", 0, " [SkipOn] ", 0xFFFFFF},
      {"Pause in red", 3, " [Pause] ", 0x0000FF},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // The text is set afresh for each row, since the mark of the row before would shift the
    // offsets.
    SetNoteText(*note.Editor(), "[0:01.00] one\n[0:05.00] five");
    // The second line starts at 14 and its tag is 9 characters long, so 20 lies within the tag
    // itself; the mark still goes behind the tag and doesn't split it.
    note.Editor()->setSelection(20, 20);  // inside "five"'s line
    window.RunTeacherMark(row.kind);
    EXPECT_EQ(NoteText(*note.Editor()), "[0:01.00] one\n[0:05.00] " + row.mark + "  five");
    // 14 characters for the first line with its break, 9 for the tag and 1 for the blank: the mark
    // starts at 24.
    const int markAt = 14 + 9 + 1;
    EXPECT_EQ(NoteColorAt(*note.Editor(), markAt + 1), row.color);
    // The character before the mark keeps its colour, so the colouring covers the mark and doesn't
    // spread back to the tag.
    EXPECT_NE(NoteColorAt(*note.Editor(), markAt - 1), row.color);
    // The caret ends one blank behind the mark, ready for typing: with " [SkipOn] ", 10 characters
    // long, that is 24 + 10 + 1 = 35.
    EXPECT_EQ(note.Editor()->selStart(), markAt + row.mark.size() + 1);
  }
  SetNoteText(*note.Editor(), "no tags");
  // Without a time tag there is no place for a mark: the text stays as it was and a message gives
  // the reason.
  window.RunTeacherMark(1);
  EXPECT_EQ(NoteText(*note.Editor()), "no tags");
  EXPECT_EQ(messages.shown().last().text, TRhNoteMgr::kNoTimeMarkMessage);
}

TEST_F(NoteWindow, TheInsertButtonsDropDownOnlyChoosesItsKind) {
  EXPECT_EQ(window.btnArInsertNote->text(), "  SC  ");
  // Choosing an entry changes the button's caption and its kind; the editor must still be empty
  // afterwards. The insertion comes with the click on the button itself.
  window.btnArInsertNote->menu()->actions()[0]->trigger();
  EXPECT_EQ(window.btnArInsertNote->text(), "  SA  ");
  EXPECT_EQ(NoteText(*window.NotePane().Editor()), "");
  player.position = 2500;
  window.btnArInsertNote->click();
  // The position is in milliseconds and the tag shows hundredths of a second, so 2500 becomes
  // 0:02.50.
  EXPECT_EQ(NoteText(*window.NotePane().Editor()), "[0:02.50]  \n\n");
}

// A language file retitles the actions after the drop-downs were built.
TEST_F(NoteWindow, TheDropDownsShowTheirActionsTextsAsTheyChange) {
  struct Row {
    QToolButton *button;
    const char *action;
    int entry;
    QString text;
  } rows[] = {
      {window.btnArInsertNote, "ActInsertNote2", 1, QString::fromUtf8("SC  句子，光标处")},
      {window.btnArInsertTeacher, "ActTherpause", 3, QString::fromUtf8(" Pause  暂停")},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.action);
    // The text is changed on the window's action and read from the menu entry, so a menu that had
    // copied its captions when it was built would fail here.
    window.Action(row.action)->setText(row.text);
    EXPECT_EQ(row.button->menu()->actions().value(row.entry)->text(), row.text);
  }
}

TEST_F(NoteWindow, ManagerForBySender) {
  TRhNotSubMgr &dictation = window.DictationPane();
  EXPECT_EQ(window.ManagerFor(&dictation), &dictation);
  // No pane has been activated yet, and a sender that belongs to the window rather than to a pane,
  // such as a shared action or the insert button, leads to the dictation pane.
  EXPECT_EQ(window.ManagerFor(window.Action("actRefresh")), &dictation);
  EXPECT_EQ(window.ManagerFor(window.btnArInsertNote), &dictation);
  // A sender that is neither a pane nor one of the tools gives nullptr, as a null sender does, so
  // callers have to check the result.
  EXPECT_EQ(window.ManagerFor(&window), nullptr);
  EXPECT_EQ(window.ManagerFor(nullptr), nullptr);
}

TEST_F(NoteWindow, LayoutModesAndTheModesOfTheProgram) {
  window.resize(700, 400);
  window.show();
  main.project.NotePaneMode = TMFOptsHandle_base::kNotesAndDictation;
  main.project.NotePaneShare = 40;
  window.ApplyLayout();
  // 505 px leaves 500 beside the 5 px splitter, and 40 % of that is the 200 px expected below. The
  // size is set after ApplyLayout, so the share has to be applied again on a resize.
  window.PnlNoteMain->resize(505, 300);
  // Lets pending layout and resize events run before the geometry is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(window.PnlNote->width(), 200);
  EXPECT_EQ(window.PnlNote->x() - window.split_LrcRtf->x(), TFmNote::kSplitterWidth);
  main.project.NotePaneMode = TMFOptsHandle_base::kNotesOnly;
  window.ApplyLayout();
  EXPECT_TRUE(window.PnlNoteSub->isHidden());
  // Hiding the other pane also moves the active pane, so the shared tools don't go on working on
  // an editor nobody sees.
  EXPECT_EQ(window.ActivePane(), &window.NotePane());
  struct Row {
    quint8 mode;
    bool includes, teacher;
  } rows[] = {{5, false, false}, {2, true, false}, {7, true, true}};
  // CurrentProgType is a global that outlives the window, so it is set back to 5 after the loop
  // for the tests that follow.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.mode);
    ::CurrentProgType = row.mode;
    window.ApplyProgType(true);
    EXPECT_EQ(window.Action("ActIncludeEng")->isVisible(), row.includes);
    EXPECT_EQ(window.Action("ActTherSkipon")->isVisible(), row.teacher);
  }
  ::CurrentProgType = 5;
}

TEST_F(NoteWindow, ClosingSavesAModifiedNote) {
  QTemporaryDir dir;
  // The note's file name is derived from the media's: lesson.mp3 gives lesson.note.rtf in the same
  // folder.
  media.media = dir.filePath("lesson.mp3");
  SetNoteText(*window.NotePane().Editor(), "[0:01.00] words");
  // SetNoteText leaves the editor unmodified, so the flag is set by hand; it is what makes closing
  // save.
  window.NotePane().Editor()->setModified(true);
  EXPECT_TRUE(window.FormCloseQuery());
  EXPECT_TRUE(QFile::exists(dir.filePath("lesson.note.rtf")));
  // The path is also stored in the project's record, so that the media can find its note again.
  EXPECT_EQ(main.project.Record.NoteFile, dir.filePath("lesson.note.rtf"));
}

}  // namespace

namespace {

// Braces and backslashes are control characters in RTF, so cue text holding them has to be escaped
// on its way into the editor. The second cue looks like a whole RTF document and must still arrive
// as plain words.
TEST(NoteWindowRules, SubtitleAsRichTextKeepsItsTextWhole) {
  ScopedLinkNoteOptions options;
  QTemporaryDir dir;
  const QString file = dir.filePath("film.srt");
  QFile srt(file);
  ASSERT_TRUE(srt.open(QIODevice::WriteOnly));
  // The literal is broken after the three byte escapes because a hex escape runs on over any hex
  // digits that follow; written in one piece, the last one would swallow the cue number 1.
  srt.write(QString::fromUtf8("\xEF\xBB\xBF"
                              "1\r\n00:00:01,000 --> 00:00:02,000\r\na {b} c\\d }{ 中文\r\n"
                              "line two\r\n\r\n"
                              "2\r\n00:00:03,000 --> 00:00:04,500\r\n{\\rtf1 not rich}\r\n\r\n")
                .toUtf8());
  srt.close();
  TTntRichEdit_Rx target;
  SetNoteText(target, "old text");
  ASSERT_TRUE(LoadSubtAsRtf(target, file));
  // Each cue becomes a link of its start in whole seconds and its full time range, followed by the
  // text; the old text of the target is replaced, not added to.
  EXPECT_EQ(NoteText(target).toStdString(),
            "[00:01][<00:00:01,000 --> 00:00:02,000>]  a {b} c\\d }{ 中文\nline two\n"
            "[00:03][<00:00:03,000 --> 00:00:04,500>]  {\\rtf1 not rich}");
  // The range part of each link is hidden; the engine of the compare tool finds both links.
  EXPECT_TRUE(target.charFormatAt(8).hidden);
  // No film.txt was written to the folder, so the load has to report failure.
  EXPECT_FALSE(LoadSubtAsRtf(target, dir.filePath("film.txt")));
}

}  // namespace

namespace {

TEST_F(NoteWindow, FindSearchesTheActivePane) {
  TRhNotSubMgr_Note &note = window.NotePane();
  SetNoteText(*note.Editor(), "one word\ntwo Word\nthree word");
  window.ActivatePane(note);
  // The dialog is made on demand by this call, so the findChild after it has something to return.
  window.btnFindClick();
  QComboBox *find = window.findChild<TFmNote_SearchDlg *>()->cbbFind;
  find->setEditText("word");
  struct Row {
    const char *name;
    // A pointer to member lets the table name the button to press; it is bound to the dialog in
    // the loop.
    QPushButton *TFmNote_SearchDlg::*button;
    // The lines start at 0, 9 and 18, so the three hits are at 0 + 4, 9 + 4 = 13 and 18 + 6 = 24.
    // The last row goes back to 4 although the selection is at 24: the plain search ignores where
    // the caret is.
    int selStart;
  } rows[] = {
      {"from the start", &TFmNote_SearchDlg::btnSearch, 4},
      {"next, case ignored", &TFmNote_SearchDlg::btnSearchNext, 13},
      {"next", &TFmNote_SearchDlg::btnSearchNext, 24},
      {"from the start again", &TFmNote_SearchDlg::btnSearch, 4},
  };
  TFmNote_SearchDlg *dialog = window.findChild<TFmNote_SearchDlg *>();
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    (dialog->*row.button)->click();
    EXPECT_EQ(note.Editor()->selStart(), row.selStart);
    EXPECT_EQ(note.Editor()->selLength(), 4);
  }
  // With case matched, the capitalised "Word" at 13 is passed over, and the search goes from 4
  // straight to 24.
  dialog->CbxMhCase->setChecked(true);
  note.Editor()->setSelection(0, 0);
  dialog->btnSearchNext->click();
  EXPECT_EQ(note.Editor()->selStart(), 4);
  dialog->btnSearchNext->click();
  EXPECT_EQ(note.Editor()->selStart(), 24);
  // One entry per searched text; the state keeps it when the dialog closes.
  EXPECT_EQ(find->count(), 1);
  dialog->close();
  EXPECT_EQ(window.SearchState().FindHistory, QStringList{"word"});
  EXPECT_TRUE(window.SearchState().MatchCase);
}

// Find is reachable from the keyboard in either pane, from the edit tool
// bar's actions (which its overflow menu lists when the bar is cut short),
// and a search without a hit says so until the next one finds something.
TEST_F(NoteWindow, FindIsReachableAndTellsWhenNothingIsFound) {
  TRhNotSubMgr_Note &note = window.NotePane();
  SetNoteText(*note.Editor(), "one word\ntwo words");
  // The two panes are of different classes; the casts give the braced list one element type.
  for (TRhNoteMgr *pane :
       {static_cast<TRhNoteMgr *>(&note), static_cast<TRhNoteMgr *>(&window.DictationPane())}) {
    SCOPED_TRACE(pane == &note ? "note pane" : "dictation pane");
    // Removes the dialog of the pass before, so that one found below was opened by this key press.
    // On the first pass there is none, and deleting a null pointer does nothing.
    delete window.findChild<TFmNote_SearchDlg *>();
    // Ctrl+F arrives with the control character 6 as its text, as a keyboard would send it.
    QKeyEvent ctrlF(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, QString(QChar(6)));
    QCoreApplication::sendEvent(dynamic_cast<QWidget *>(pane->View()), &ctrlF);
    auto *dialog = window.findChild<TFmNote_SearchDlg *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The key also makes its pane the active one, so the dialog searches the pane it was called
    // from.
    EXPECT_EQ(window.ActivePane(), pane);
  }
  delete window.findChild<TFmNote_SearchDlg *>();
  QAction *find = nullptr;
  for (QAction *action : window.toolBar(3)->actions())
    if (action->text() == "Find") find = action;
  ASSERT_NE(find, nullptr) << "the overflow menu lists actions with a text";
  window.ActivatePane(note);
  find->trigger();
  auto *dialog = window.findChild<TFmNote_SearchDlg *>();
  ASSERT_NE(dialog, nullptr);
  auto *notFound = dialog->findChild<QLabel *>("lbNotFound");
  ASSERT_NE(notFound, nullptr);
  dialog->cbbFind->setEditText("zebra");
  dialog->btnSearch->click();
  // isVisibleTo asks whether the label would show within its dialog, so the check depends on the
  // label's own state and not on the screen.
  EXPECT_TRUE(notFound->isVisibleTo(dialog));
  dialog->cbbFind->setEditText("words");
  dialog->btnSearch->click();
  EXPECT_FALSE(notFound->isVisibleTo(dialog));
  // The second line starts at 9 and "two " takes 4 more, which puts the hit at 13.
  EXPECT_EQ(note.Editor()->selStart(), 13);
}

// Ctrl+' is the hot key that inserts a note: its apostrophe is not typed.
TEST_F(NoteWindow, ACtrlKeyTypesNothingIntoTheNote) {
  TRhNotSubMgr_Note &note = window.NotePane();
  SetNoteText(*note.Editor(), "one word");
  note.Editor()->setSelection(8, 8);
  auto *view = dynamic_cast<QWidget *>(note.View());
  // The event carries the apostrophe as its text in spite of the Ctrl key, so the editor has to
  // look at the modifiers and not just at the text.
  QKeyEvent ctrlQuote(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::ControlModifier, "'");
  QCoreApplication::sendEvent(view, &ctrlQuote);
  EXPECT_EQ(note.Editor()->text(), "one word");
  // The same key without Ctrl does type, which shows that the first event was held back for its
  // modifier and that the editor accepts input.
  QKeyEvent quote(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::NoModifier, "'");
  QCoreApplication::sendEvent(view, &quote);
  EXPECT_EQ(note.Editor()->text(), "one word'");
}

}  // namespace

namespace {

TEST_F(NoteWindow, TheColourBar) {
  TFmNoteFontBar &bar = window.FontBar();
  ASSERT_EQ(bar.Buttons().size(), 8);
  EXPECT_EQ(bar.Buttons()[2]->objectName(), "btncl_2");
  EXPECT_EQ(bar.Buttons()[2]->parentWidget(), window.pnlClbtn);
  // The colour-space byte is masked: 83820544 is 0x04FF0000, blue.
  TRhNotSubMgr_Note &note = window.NotePane();
  SetNoteText(*note.Editor(), "colour me");
  window.ActivatePane(note);
  note.Editor()->setSelection(0, 6);
  bar.Buttons()[2]->click();
  // The selection covers "colour", offsets 0 to 5: offset 3 takes the colour, while offset 7, in
  // "me", keeps the default.
  EXPECT_EQ(NoteColorAt(*note.Editor(), 3), 0xFF0000u);
  EXPECT_EQ(NoteColorAt(*note.Editor(), 7), clWindowText);
  // The editor's shorter list frees the surplus buttons; an empty one leaves none.
  TFmNoteFontBar::SetColorEditor(
      [](QWidget *, const QStringList &colors) { return colors.mid(0, 3); });
  bar.btnAddColor->click();
  TFmNoteFontBar::SetColorEditor(nullptr);
  EXPECT_EQ(bar.Buttons().size(), 3);
  // Counts the widgets left on the panel as well as the bar's own list, so a button dropped from
  // the list but still alive would be noticed.
  EXPECT_EQ(window.pnlClbtn->findChildren<QToolButton *>(QRegularExpression("^btncl_")).size(), 3);
  bar.SetColors({});
  EXPECT_TRUE(bar.Buttons().isEmpty());
}

}  // namespace

namespace {

// Points the global settings file at a test's own file and puts the old name back when the scope
// ends, also when a failed ASSERT leaves the test early.
class ScopedSetsIni {
 public:
  explicit ScopedSetsIni(const QString &file) : m_old(SetsIniFile) { SetsIniFile = file; }
  ~ScopedSetsIni() { SetsIniFile = m_old; }

 private:
  QString m_old;
};

TEST(NoteWindowSettings, RoundTripAndDamagedValues) {
  ScopedLinkNoteOptions options;
  QTemporaryDir dir;
  const ScopedSetsIni sets(dir.filePath("sets.ini"));
  struct FakeMain : INoteMainWindow {
    bool SubtitleLoading() override { return false; }
    bool WaveDragging() override { return false; }
    // There is no project here, so what the windows below remember can come from the settings file
    // alone.
    TMFOptsHandle_base *Project() override { return nullptr; }
    quint16 CodePageOption() override { return 0; }
    void DictationChanged() override {}
    void SetDictationSaveEnabled(bool) override {}
    bool PaneCaptionsShown() override { return false; }
  } main;
  const auto color = [](QToolButton *button) { return button->property("color").toUInt(); };
  {
    // The first window lives in a block of its own: it saves in FormCloseQuery and is gone before
    // the second one is built and reads the settings.
    TFmNote window(main);
    window.Action("ActEditWordWrap")->setChecked(false);
    // The teacher and bold switches are set against what a fresh window has, so a window that read
    // nothing would fail the checks below.
    window.Action("ActTbar_Teacher")->setChecked(true);
    window.Action("ActTbar_Bold")->setChecked(false);
    window.FontBar().SetColors({"67108864", "67109119"});
    TFmNote::SetButtonColor(window.cbx_FontColor2, 0x04123456);
    // The teacher tool bar moved to the front, on a row of its own.
    window.CoolBar1->Band(0).Control = window.toolBar(7);
    window.CoolBar1->Band(7).Control = window.toolBar(0);
    window.CoolBar1->Band(1).Break = true;
    window.FormCloseQuery();
  }
  {
    TFmNote window(main);
    EXPECT_FALSE(window.Action("ActEditWordWrap")->isChecked());
    EXPECT_TRUE(window.Action("ActTbar_Teacher")->isChecked());
    EXPECT_FALSE(window.Action("ActTbar_Bold")->isChecked());
    EXPECT_TRUE(window.toolBar(0)->isHidden());
    EXPECT_EQ(window.FontBar().Colors(), (QStringList{"67108864", "67109119"}));
    EXPECT_EQ(color(window.cbx_FontColor2), 0x123456u);  // the full-colour byte masked
    EXPECT_EQ(window.CoolBar1->Band(0).Control, window.toolBar(7));
    EXPECT_TRUE(window.CoolBar1->Band(1).Break);
  }
  {
    // The block ends the ini object before the third window is built and reads the file.
    TIniFile ini(SetsIniFile);
    // Entries that can't be read or are missing fall back one by one: bold comes back on and the
    // colour bar stays off, as in a fresh window, although bold had been saved as off.
    ini.WriteString("FmNote", "SlActTbarChecked", "1!x!!");
    ini.WriteString("FmNote", "slmisc", "12!red");
    // Here a single bad entry discards the whole list: the readable 67108864 isn't kept, and the
    // default colours come back.
    ini.WriteString("FmNoteFontBar", "Molines", "67108864!blue!");
  }
  TFmNote window(main);
  EXPECT_TRUE(window.Action("ActEditWordWrap")->isChecked());
  EXPECT_TRUE(window.Action("ActTbar_Bold")->isChecked());
  EXPECT_FALSE(window.Action("ActTbar_ClBtn")->isChecked());
  EXPECT_EQ(color(window.cbx_FontColor1), 12u);
  // "red" is no number, so the second button returns to its default, 0xff0000 in TColor order,
  // which is blue. The readable 12 beside it is still taken.
  EXPECT_EQ(color(window.cbx_FontColor2), 0xff0000u);
  EXPECT_EQ(window.FontBar().Colors(), TFmNoteFontBar::kDefaultColors);
}

}  // namespace

namespace {

TEST_F(NoteWindow, FontToolsShowAndSetTheSelectionsFont) {
  struct Row {
    int size;
    // The list entry and the edit text are checked apart: for size 13 the index rests on "12"
    // while the box still reads 13, so the real size is shown even where the entry differs.
    QString entry;
  } rows[] = {{14, "14"}, {13, "12"}, {3, "2"}, {100, "1"}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.size);
    window.ShowFontState({"Sans", row.size, 0});
    EXPECT_EQ(window.cbx_size->itemText(window.cbx_size->currentIndex()), row.entry);
    EXPECT_EQ(window.cbx_size->currentText(), QString::number(row.size));
  }
  TRhNotSubMgr_Note &note = window.NotePane();
  SetNoteText(*note.Editor(), "some words");
  window.ActivatePane(note);
  note.Editor()->setSelection(0, 4);
  // "20" goes first, so the 8 points expected for " big " can't be left over: a text that is no
  // number sets 8.
  for (const auto &[text, points] : {std::pair{"20", 20}, std::pair{" big ", 8}}) {
    window.cbx_size->setEditText(text);
    window.cbx_sizeChange();
    EXPECT_EQ(note.Editor()->SelAttributes().GetSize(), points) << text;
  }
}

}  // namespace

namespace {

TEST_F(NoteWindow, TheMediasNoteLoadsAndABrokenOneIsNamed) {
  QTemporaryDir dir;
  media.media = dir.filePath("lesson.mp3");
  QFile note(dir.filePath("lesson.note.rtf"));
  ASSERT_TRUE(note.open(QIODevice::WriteOnly));
  note.write("{\\rtf1 [0:01.00] my note}");
  note.close();
  QString file;
  // The note is found through the media's name, and the path is handed back through the argument.
  EXPECT_TRUE(window.LoadNoteForMedia(&file));
  EXPECT_EQ(file, dir.filePath("lesson.note.rtf"));
  EXPECT_EQ(NoteText(*window.NotePane().Editor()), "[0:01.00] my note");
  // A note the media's stored record names that can't be read (here a folder
  // of that name) is named; the pane stays empty.
  ASSERT_TRUE(note.remove());
  ASSERT_TRUE(QDir(dir.path()).mkdir("lesson.note.rtf"));
  main.project.Record.Found = true;
  EXPECT_FALSE(window.LoadNoteForMedia(&file));
  // The path is filled in on failure too, so that the caller can name the note that didn't load.
  EXPECT_EQ(file, dir.filePath("lesson.note.rtf"));
  EXPECT_EQ(NoteText(*window.NotePane().Editor()), "");
}

}  // namespace

namespace {

TEST_F(NoteWindow, AFailedOpenEmptiesThePanesButKeepsUnsavedEdits) {
  TRhNotSubMgr_Note &note = window.NotePane();
  SetNoteText(*note.Editor(), "[0:01.00] saved words");
  note.FileName = "/somewhere/lesson.note.rtf";
  // The text was set without the modified flag, so it counts as saved and may go; the file name
  // goes with it, or a later save could write to the old note.
  window.ClearPanes();
  EXPECT_EQ(NoteText(*note.Editor()), "");
  EXPECT_TRUE(note.FileName.isEmpty());
  SetNoteText(*note.Editor(), "[0:01.00] unsaved words");
  note.Editor()->setModified(true);
  // The modified flag is all that differs from the first call, and it is what keeps the text.
  window.ClearPanes();
  EXPECT_EQ(NoteText(*note.Editor()), "[0:01.00] unsaved words");
}

}  // namespace

namespace {

TEST_F(NoteWindow, DockingAwayAndBack) {
  QWidget slot;
  slot.resize(400, 300);
  window.Dock(&slot);
  EXPECT_EQ(window.ContentPanel()->parentWidget(), &slot);
  EXPECT_FALSE(window.isVisible());
  // Shown in its own window (full screen), then docked back when leaving.
  window.Dock(&window);
  window.show();
  EXPECT_EQ(window.ContentPanel()->parentWidget(), &window);
  // The window remembers its last slot across the move into itself, so no argument is needed to
  // return there.
  window.DockBack();
  EXPECT_EQ(window.ContentPanel()->parentWidget(), &slot);
  EXPECT_FALSE(window.isVisible());
  // A widget deletes its children, and the slot, a local, dies before the fixture's window. The
  // content has to be moved home first or it would be destroyed with the slot.
  window.Dock(&window);  // the slot goes first
}

}  // namespace

namespace {

// Asks for the bar's own hidden flag, because isVisible would be false for all bars as long as the
// window itself isn't shown.
bool toolBarShown(const TFmNote &window, int index) { return !window.toolBar(index)->isHidden(); }

// Bold, ClBtn, Copy, Edit, EditEx, File, FuncWin, Teacher.
using ShownBars = std::array<bool, 8>;

ShownBars shownBars(const TFmNote &window) {
  ShownBars shown;
  for (int i = 0; i < 8; ++i) shown[i] = toolBarShown(window, i);
  return shown;
}

TEST_F(NoteWindow, TheCoolBarsToolBarsByModeOfTheProgram) {
  EXPECT_EQ(window.CoolBar1->BandCount(), 8);
  EXPECT_EQ(shownBars(window), (ShownBars{true, false, true, true, false, true, false, false}));
  // A tool bar's action shows and hides it.
  window.Action("ActTbar_Teacher")->trigger();
  EXPECT_TRUE(toolBarShown(window, 7));
  window.Action("ActTbar_Teacher")->trigger();
  EXPECT_FALSE(toolBarShown(window, 7));

  // An action that isn't checkable reports itself as unchecked, and the last column of the table
  // could then not tell a reset from no reset.
  main.noteToolBar.setCheckable(true);
  // The rows run in order on one window, so the bars hidden by the first row are still hidden in
  // the later ones: going to mode 7 doesn't bring back the file or teacher bar by itself.
  struct Row {
    quint8 mode;
    bool reset;
    ShownBars shown;
    bool noteToolBar;
  } rows[] = {
      // Outside advanced and full modes the copy tool bar is shown, then hidden.
      {1, true, {true, false, false, true, false, false, false, false}, true},
      {5, false, {true, false, false, true, false, false, false, false}, true},
      // The plain player's reset hides the note tool bar.
      {5, true, {true, false, false, true, false, false, false, false}, false},
      {7, false, {true, false, false, true, false, false, false, false}, true},
      {2, false, {true, false, false, true, false, false, false, false}, true},
  };
  for (const Row &row : rows) {
    // The mode is cast to int because a quint8 would be streamed as a character.
    SCOPED_TRACE(testing::Message() << int(row.mode) << " reset " << row.reset);
    // Checked again before each row, so that an unchecked result comes from this row's call.
    main.noteToolBar.setChecked(true);
    ::CurrentProgType = row.mode;
    window.ApplyProgType(row.reset);
    EXPECT_EQ(shownBars(window), row.shown);
    EXPECT_EQ(main.noteToolBar.isChecked(), row.noteToolBar);
  }
  // In full mode the learner may show the teacher and file tool bars again.
  ::CurrentProgType = 7;
  window.ApplyProgType(false);
  window.Action("ActTbar_Teacher")->trigger();
  window.Action("ActTbar_file")->trigger();
  EXPECT_TRUE(toolBarShown(window, 7));
  EXPECT_TRUE(toolBarShown(window, 5));
  ::CurrentProgType = 2;
  // Leaving full mode takes back the teacher bar the learner had just shown, and hides its action
  // so it can't be called up from there.
  window.ApplyProgType(false);
  EXPECT_FALSE(toolBarShown(window, 7));
  EXPECT_FALSE(window.Action("ActTbar_Teacher")->isVisible());
  ::CurrentProgType = 5;
}

TEST_F(NoteWindow, FormatAndClipboardToolsWorkOnTheActivePane) {
  TRhNotSubMgr_Note &note = window.NotePane();
  SetNoteText(*note.Editor(), "first line\rsecond line");
  window.Action("ActEditSynchronize")->setChecked(false);
  // setChecked doesn't emit triggered, so the handler is called by hand for the switch to take
  // effect.
  window.ActEditSynchronizeExecute();
  window.ActivatePane(note);
  TTntRichEdit_Rx *editor = note.Editor();
  editor->setSelection(0, 5);
  window.Action("ActEditBold")->trigger();
  window.Action("ActEditUnderline")->trigger();
  EXPECT_EQ(editor->charFormatAt(2).style, kStyleBold | kStyleUnderline);
  // Offset 7 lies behind the selected "first" and must stay plain.
  EXPECT_EQ(editor->charFormatAt(7).style, 0);
  window.Action("ActEditAlignCenter")->trigger();
  window.Action("ActEditBullets")->trigger();
  EXPECT_EQ(editor->paraFormat(0).alignment, RichAlignment::Center);
  EXPECT_TRUE(editor->paraFormat(0).bullet);
  // Alignment and bullets belong to the paragraph: the five selected characters change the whole
  // first one and leave the second alone.
  EXPECT_FALSE(editor->paraFormat(1).bullet);
  // The tools show the text at the caret.
  note.UpdateEditActions();
  EXPECT_TRUE(window.Action("ActEditAlignCenter")->isChecked());
  EXPECT_FALSE(window.Action("ActEditAlignLeft")->isChecked());
  EXPECT_TRUE(window.Action("ActEditBold")->isChecked());
  EXPECT_TRUE(window.Action("ActEditCopy")->isEnabled());
  // The second line starts at 11, so 12 is a caret inside plain text; with nothing selected,
  // cutting is switched off.
  editor->setSelection(12, 12);
  note.UpdateEditActions();
  EXPECT_FALSE(window.Action("ActEditBold")->isChecked());
  EXPECT_FALSE(window.Action("ActEditCut")->isEnabled());
  // Cut the first word and paste it at the end.
  editor->setSelection(0, 6);
  // The cut action was just disabled for the empty selection; this update enables it for "first "
  // before it is triggered.
  note.UpdateEditActions();
  window.Action("ActEditCut")->trigger();
  editor->setSelection(editor->length(), editor->length());
  window.Action("ActEditPaste")->trigger();
  EXPECT_EQ(editor->text(), "line\rsecond linefirst ");
  // The text colour buttons apply their colour; the background button its own.
  editor->setSelection(0, 4);
  window.cbx_FontColor2->click();
  // The editor's formats hold red first and the buttons blue first, so the button's 0xff0000 reads
  // as 0x0000ff here.
  EXPECT_EQ(editor->charFormatAt(1).color, 0x0000ffu);  // blue as 0xRRGGBB
}

TEST_F(NoteWindow, DockingKeepsTheBandLayout) {
  QTemporaryDir dir;
  const QString old = SetsIniFile;
  SetsIniFile = dir.filePath("sets.ini");
  QWidget slot;
  slot.resize(900, 300);
  window.CoolBar1->Band(0).Control = window.toolBar(3);
  window.CoolBar1->Band(3).Control = window.toolBar(0);
  window.CoolBar1->Band(2).Width = 77;
  window.Dock(&slot);
  EXPECT_EQ(window.CoolBar1->Band(0).Control, window.toolBar(3));
  EXPECT_EQ(window.CoolBar1->Band(2).Width, 77);
  // The layout is kept under the window's own name, wherever it is docked.
  EXPECT_TRUE(TIniFile(SetsIniFile).SectionExists("FmNote_PageScroller"));
  window.Dock(&window);
  EXPECT_EQ(window.CoolBar1->Band(3).Control, window.toolBar(0));
  SetsIniFile = old;
}

}  // namespace

namespace {

// Live spelling on both panes ends cleanly with the window, and with the checker
// switched off before.
TEST(NoteWindowSpelling, LiveMarksEndWithTheWindow) {
  ScopedLinkNoteOptions options;
  FakeNoteMain main;
  // There is nothing to compare afterwards: the test holds if both passes get through the window's
  // destruction while misspelt words may still be marked.
  for (bool switchOffFirst : {false, true}) {
    auto window = std::make_unique<TFmNote>(main);
    SetNoteText(*window->NotePane().Editor(), "Teh stasion");
    window->SetLiveSpelling(true);
    if (switchOffFirst) window->SetLiveSpelling(false);
    // Destroys the window at a chosen point, while the main window it refers to still exists.
    window.reset();
  }
  SUCCEED();
}

// A word the check dialog changes in the dictation changes the main subtitle
// as typing does: the main window hears of it (the subtitle editor's line and
// rows follow it).
TEST_F(NoteWindow, TheCheckDialogsChangeToTheDictationIsAnnounced) {
  if (!QFile::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "no en_US dictionary";
  TRhNotSubMgr &dictation = window.DictationPane();
  SetNoteText(*dictation.Editor(), "The trane leaves");
  dictation.Editor()->setSelection(0, 0);
  // Queued before the check starts, because SpellCheck doesn't return while its dialog is open;
  // the lambda runs in the dialog's own event loop. Cancelling at the end is what lets the call
  // return.
  QTimer::singleShot(0, [] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->findChild<QLineEdit *>("edChangeTo")->setText("train");
    dialog->findChild<QPushButton *>("btnChange")->click();
    dialog->findChild<QPushButton *>("btnCancel")->click();
  });
  // Taken after the text was set, so only changes made during the check are counted.
  const int before = main.dictationChanges;
  window.SpellCheck(dynamic_cast<QWidget *>(dictation.View()));
  ASSERT_EQ(dictation.Editor()->text(), "The train leaves");
  EXPECT_GT(main.dictationChanges, before);
}

// The window's checker takes a note's last word and its typographic
// apostrophes as written.
TEST(NoteWindowSpelling, TheLastWordAndApostrophesOfANote) {
  ScopedLinkNoteOptions options;
  FakeNoteMain main;
  TFmNote window(main);
  if (!window.Speller().LoadDictionary({"/usr/share/hunspell/"}, "en_US"))
    GTEST_SKIP() << "no en_US Hunspell dictionary";
  const QString note = QString::fromUtf8("O’Brien isn’t here xyzzq qqqz");
  QStringList flagged;
  // A pair holds the offset and the length of a word, which is what mid expects.
  for (const QPair<int, int> &word : window.Speller().Misspelt(note))
    flagged << note.mid(word.first, word.second);
  // "qqqz" has no blank or stop behind it, so it is found only if the end of the text closes a
  // word.
  EXPECT_EQ(flagged, (QStringList{"xyzzq", "qqqz"}));
}

}  // namespace

namespace {

// The dictation pane's own synchronize switch: following playback makes it
// read-only; switched off, a pane without a dictation stays read-only.
TEST_F(NoteWindow, TheDictationPaneSynchronizesOnItsOwn) {
  TRhNotSubMgr &dictation = window.DictationPane();
  QAction *sync = window.Action("ActEditSynchronize_LrcRtf");
  ASSERT_NE(sync, nullptr);
  EXPECT_TRUE(window.PopRhNote_Lrc->actions().contains(sync));
  sync->trigger();
  EXPECT_TRUE(dictation.Engine()->FollowPlayback);
  EXPECT_TRUE(dictation.Editor()->ReadOnly());
  EXPECT_FALSE(window.NotePane().Engine()->FollowPlayback);
  sync->trigger();
  EXPECT_FALSE(dictation.Engine()->FollowPlayback);
  EXPECT_TRUE(dictation.Editor()->ReadOnly());  // no dictation is open
}

}  // namespace

namespace {

// The dictation's layout style: one of two, the engine's paragraph flag
// follows, and the main window gives the style's fonts each time.
TEST_F(NoteWindow, TheDictationLayoutStyle) {
  // Adds a counter for the font call, which the plain fake leaves to the interface's default.
  struct StyleMain : FakeNoteMain {
    void ApplyDictationStyleFonts() override { ++fontsApplied; }
    int fontsApplied = 0;
  } styleMain;
  TFmNote styled(styleMain);
  TRxLinkNoting *engine = styled.DictationPane().Engine();
  EXPECT_TRUE(styled.Action("ActEdit_paStyle_line")->isChecked());
  styled.Action("ActEdit_paStyle_Para")->trigger();
  EXPECT_TRUE(engine->ParagraphLayout);
  EXPECT_FALSE(styled.Action("ActEdit_paStyle_line")->isChecked());
  styled.Action("ActEdit_paStyle_line")->trigger();
  EXPECT_FALSE(engine->ParagraphLayout);
  // One call for each of the two switches, and none for building the window, which starts in the
  // line style.
  EXPECT_EQ(styleMain.fontsApplied, 2);
}

}  // namespace
