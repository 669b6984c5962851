#include "subtitle_views/editor/TFmSrtEditor.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/TtntToolBar_NoAutoHotKey.h"
#include "platform/widgets/TCoolBar.h"
#include "subtitle_views/UndoTestRows.h"
#include "subtitle_views/editor/EditorTestPrint.h"
#include "subtitle_views/editor/FakeEditorHost.h"
#include "subtitle_views/editor/ISrtEditorWindowHost.h"
#include "subtitle_views/editor/TFmSrtEditor_tips.h"
#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitle_views/editor/TSrtEditorGridView.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitle_views/search/TFmSearchDlg_base.h"
#include "subtitles/TSrtHandle.h"
#include "support/ScopedUiLanguage.h"
#include "support/ScriptedMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The program around the window, scripted.
struct FakeWindowHost : FakeEditorHostOf<ISrtEditorWindowHost> {
  bool paused = false;
  int toggles = 0, plays = 0;
  QList<bool> autoPauseModes;
  QList<bool> saves;
  int programType = 7;
  int locks = 0, spellReapplied = 0;

  FakeWindowHost() { markedBlock = "row 0\r\nrow 1"; }
  QAction *MainAction(const char *) override { return nullptr; }
  bool PlayerPaused() override { return paused; }
  void TogglePause() override { ++toggles; }
  void PlayByUser() override { ++plays; }
  bool PlayerReady() override { return true; }
  void SetAutoPauseMode(bool on) override { autoPauseModes.append(on); }
  void SaveSubtitle(bool askName) override { saves.append(askName); }
  void ApplyLanguage(QWidget *) override {}
  int ProgramType() override { return programType; }
  bool RebuildingLanguage() override { return false; }
  bool PaneCaptionsShown() override { return true; }
  bool MainMaximisedOrFullScreen() override { return false; }
  void SetMainCaption(const QString &) override {}
  void LockMainUpdates(bool locked) override { locks += locked ? 1 : 0; }
  void ReapplySpellLive() override { ++spellReapplied; }
  void RebuildSubtitleMenus() override {}
  void ToggleEditor() override {}
  void EditorClosed() override {}
};

// Settings go to a folder of the test's own.
struct SettingsFolder {
  QTemporaryDir dir;
  SettingsFolder() {
    SetsIniFile = dir.filePath("sets.ini");
    SetsUniIniFile = dir.filePath("sets_uni.ini");
  }
  ~SettingsFolder() {
    SaveAllIniFiles();
    SetsIniFile.clear();
    SetsUniIniFile.clear();
  }
};

struct WindowRig {
  SettingsFolder settings;
  FakeWindowHost host;
  TSrtHandle main;
  std::unique_ptr<TFmSrtEditor> form;

  explicit WindowRig(int rows = 10, int programType = 7) {
    host.programType = programType;
    fillRows(main, rows);
    form = std::make_unique<TFmSrtEditor>(host);
    form->ApplyMode(programType);
    form->ResetView(&main, nullptr, nullptr);
  }
  QAction *action(const char *name) const { return form->EditorAction(QLatin1String(name)); }
  // As the learner would: through the menu item.
  void check(const char *name, bool on) const {
    if (action(name)->isChecked() != on) action(name)->trigger();
  }
  int edited() const { return form->Session().EditedRow(); }
};

TEST(FmSrtEditor, ResetShowsTheRowsAndEditsRowZero) {
  WindowRig rig;
  EXPECT_EQ(rig.form->Grid().model()->rowCount(), 10);
  EXPECT_EQ(rig.edited(), 0);
  EXPECT_EQ(rig.form->Grid().currentIndex().row(), 0);
  EXPECT_EQ(rig.form->Mocontent->toPlainText(), "row 0");
  EXPECT_EQ(rig.form->MkTimeEdB->text(), "00:00:00,100");
  EXPECT_EQ(rig.form->MkTimeEdE->text(), "00:00:00,800");
  EXPECT_EQ(rig.form->LbNo->text(), "1");
  // One row selected: adding and inserting go; merging needs two.
  EXPECT_TRUE(rig.action("ActRecAdd")->isEnabled());
  EXPECT_TRUE(rig.action("ActRecInsert")->isEnabled());
  EXPECT_FALSE(rig.action("ActRecMerge")->isEnabled());
  EXPECT_TRUE(rig.form->pnlAll->isEnabled());
  // Emptied while the program opens another lesson: nothing pending, nothing shown.
  rig.form->ClearLineEditor();
  EXPECT_EQ(rig.form->Grid().model()->rowCount(), 0);
  EXPECT_FALSE(rig.form->Session().Line().IsModified());
  EXPECT_FALSE(rig.form->pnlAll->isEnabled());
}

// An LRC-RTF dictation note as the main subtitle: nothing here edits it.
TEST(FmSrtEditor, ADictationNoteDisablesTheEditingPanels) {
  SettingsFolder settings;
  FakeWindowHost host;
  host.lrcRtf = true;
  TSrtHandle main;
  fillRows(main, 3);
  TFmSrtEditor form(host);
  form.ResetView(&main, nullptr, nullptr);
  EXPECT_TRUE(form.pnlAll->isEnabled());
  EXPECT_FALSE(form.pnlTop->isEnabled());
  EXPECT_FALSE(form.Mocontent->isEnabled());
  form.EditorAction("ActRecAdd")->trigger();
  EXPECT_EQ(main.GetCount(), 3);
}

// Typing into the line and pressing "next row" asks about row 6 (index 5)
// when auto-apply is off; each answer as the line editor decides.
TEST(FmSrtEditor, NextRowAsksAboutTheTypedLine) {
  const struct {
    ISrtEditorHost::Answer answer;
    int editedAfter;
    const char *row5After;
  } cases[] = {{ISrtEditorHost::Answer::Cancel, 5, "row 5"},
               {ISrtEditorHost::Answer::No, 6, "row 5"},
               {ISrtEditorHost::Answer::Yes, 6, "typed"}};
  for (const auto &c : cases) {
    WindowRig rig;
    rig.check("ActAutoApply", false);
    rig.form->FocusRow(5);
    rig.host.answer = c.answer;
    rig.form->Mocontent->setPlainText("typed");
    rig.action("actRowNext")->trigger();
    ASSERT_EQ(rig.host.questions.size(), 1);
    EXPECT_TRUE(rig.host.questions[0].startsWith("Focused line 6 has been Modified."));
    EXPECT_EQ(rig.edited(), c.editedAfter);
    EXPECT_EQ(rig.form->Grid().currentIndex().row(), c.editedAfter);
    EXPECT_EQ(rig.main.GetRawText(5), c.row5After);
  }
}

// "Store and play on": with auto-apply the typed line is kept, the next row
// is edited and playing goes on from the stored row's end.
TEST(FmSrtEditor, StoreAndPlayOnKeepsTheLineAndPlaysFromItsEnd) {
  WindowRig rig;
  rig.form->Mocontent->setPlainText("Good morning");
  rig.action("ActRowNext_PlayCont")->trigger();
  EXPECT_EQ(rig.main.GetRawText(0), "Good morning");
  EXPECT_EQ(rig.edited(), 1);
  EXPECT_EQ(rig.form->Mocontent->toPlainText(), "row 1");
  ASSERT_EQ(rig.host.gotos.size(), 1);
  EXPECT_EQ(rig.host.gotos[0], 800);
  EXPECT_EQ(rig.form->Session().Grid().PlayingRow(), 1);
}

TEST(FmSrtEditor, DeletingSelectedRowsNeedsYes) {
  for (const bool yes : {false, true}) {
    WindowRig rig;
    ScriptedMessageBox messages;
    rig.host.yes = yes;
    rig.form->Grid().SelectRange(3, 5);
    EXPECT_TRUE(rig.action("ActRecMerge")->isEnabled());
    rig.action("ActRecDelete")->trigger();
    ASSERT_EQ(rig.host.questions.size(), 1);
    EXPECT_EQ(rig.host.questions[0], "Are you sure to delete 3 record? ");
    EXPECT_EQ(rig.main.GetCount(), yes ? 7 : 10);
    EXPECT_EQ(rig.form->Grid().model()->rowCount(), yes ? 7 : 10);
  }
}

TEST(FmSrtEditor, PastingOnlyIntoTheContentColumn) {
  WindowRig rig;
  QApplication::clipboard()->setText("pasted");
  auto *model = rig.form->Grid().model();
  rig.form->Grid().setCurrentIndex(model->index(2, TSrtEditorGridModel::col_Bt));
  rig.action("Act_Gdvw_Paste")->trigger();
  EXPECT_EQ(rig.main.GetRawText(2), "row 2");
  rig.form->Grid().setCurrentIndex(model->index(2, TSrtEditorGridModel::col_content_htm));
  EXPECT_TRUE(rig.action("Act_Gdvw_Paste")->isEnabled());
  rig.action("Act_Gdvw_Paste")->trigger();
  EXPECT_EQ(rig.main.GetRawText(2), "pasted");
  EXPECT_EQ(rig.form->Mocontent->toPlainText(), "pasted");
}

TEST(FmSrtEditor, NudgesStepTheFieldsAndAClickedTimePlaysItsRow) {
  WindowRig rig;
  rig.action("ActTimeE_Inc")->trigger();
  EXPECT_EQ(rig.form->MkTimeEdE->text(), "00:00:00,850");
  EXPECT_EQ(rig.main.GetEnd(0), 850);  // auto-apply stores it
  rig.action("ActTimeB_Dec")->trigger();
  EXPECT_EQ(rig.main.GetStart(0), 50);
  QTest::mouseClick(rig.form->Grid().viewport(), Qt::LeftButton, {},
                    rig.form->Grid()
                        .visualRect(rig.form->Grid().model()->index(3, TSrtEditorGridModel::col_Bt))
                        .center());
  EXPECT_EQ(rig.edited(), 3);
  ASSERT_FALSE(rig.host.gotos.isEmpty());
  EXPECT_EQ(rig.host.gotos.last(), 3100);
}

TEST(FmSrtEditor, ScriptPaneCutsTheTextBeforeTheCaretIntoTheLine) {
  WindowRig rig;
  rig.form->show();
  rig.action("ActView_showPnlScript")->trigger();
  ASSERT_TRUE(rig.form->pnlscript->isVisible());
  EXPECT_TRUE(rig.action("ActScriptToMoSub")->isVisible());
  rig.form->Mocontent->clear();
  rig.form->rhScript->setPlainText("First line\n\n  of it. Second one.");
  QTextCursor caret = rig.form->rhScript->textCursor();
  caret.setPosition(QStringLiteral("First line\n\n  of it.").size());
  rig.form->rhScript->setTextCursor(caret);
  rig.action("ActScriptToMoSub_andPlayCont")->trigger();
  EXPECT_EQ(rig.main.GetRawText(0), "First line of it.");
  EXPECT_EQ(rig.form->rhScript->toPlainText(), " Second one.");
  EXPECT_EQ(rig.edited(), 1);
}

TEST(FmSrtEditor, ProgramTypeThreeHidesTheLineEditorAndStoresAtOnce) {
  WindowRig rig(10, 3);
  EXPECT_TRUE(rig.form->PnlEd1->isHidden());
  EXPECT_TRUE(rig.action("ActAutoApply")->isChecked());
  EXPECT_FALSE(rig.action("ActViewfdEndTime")->isChecked());
  EXPECT_TRUE(rig.form->Grid().isColumnHidden(TSrtEditorGridModel::col_Et));
  WindowRig plain(10, 5);  // other types leave the options as they are
  EXPECT_FALSE(plain.form->PnlEd1->isHidden());
  EXPECT_TRUE(plain.action("ActViewfdEndTime")->isChecked());
}

TEST(FmSrtEditor, ShowingOnlyTheRowsBeforeTheFocusBlanksTheRest) {
  WindowRig rig;
  rig.form->FocusRow(4);
  rig.form->btnShowLimit_focus->click();
  EXPECT_TRUE(rig.action("actShowLimit_focus")->isChecked());
  const auto text = [&](int row) {
    return rig.form->Grid()
        .model()
        ->index(row, TSrtEditorGridModel::col_content_htm)
        .data()
        .toString();
  };
  EXPECT_EQ(text(3), "row 3");
  EXPECT_EQ(text(4), "");
  EXPECT_EQ(text(9), "");
}

// The eleven options, both fonts and the column widths come back in a new window.
TEST(FmSrtEditor, SettingsComeBackInTheNextWindow) {
  SettingsFolder settings;
  FakeWindowHost host;
  {
    TFmSrtEditor form(host);
    form.EditorAction("ActViewfdDuration")->setChecked(true);
    form.EditorAction("ActModifyConfirm")->setChecked(false);
    form.EditorAction("ActRhScript_wordwrap")->setChecked(false);
    QFont font = form.Mocontent->font();
    font.setPointSize(17);
    form.Mocontent->setFont(font);
    form.Grid().setColumnWidth(TSrtEditorGridModel::col_aux1, 222);
    form.SaveSettings();
  }
  ASSERT_TRUE(SaveAllIniFiles());
  TFmSrtEditor again(host);
  EXPECT_TRUE(again.EditorAction("ActViewfdDuration")->isChecked());
  EXPECT_FALSE(again.EditorAction("ActModifyConfirm")->isChecked());
  EXPECT_FALSE(again.EditorAction("ActRhScript_wordwrap")->isChecked());
  EXPECT_TRUE(again.EditorAction("ActAutoApply")->isChecked());
  EXPECT_EQ(again.Mocontent->font().pointSize(), 17);
  EXPECT_EQ(again.Grid().columnWidth(TSrtEditorGridModel::col_aux1), 222);
}

// Docking into another control and back keeps the bands and the scroll bar
// on the left.
TEST(FmSrtEditor, DockingOutAndBackKeepsBandsAndTheLeftScrollBar) {
  WindowRig rig;
  QWidget host;
  host.resize(500, 400);
  rig.form->CoolBar1->Band(2).Width = 123;
  rig.form->Dock(&host);
  EXPECT_EQ(rig.form->pnlAll->parentWidget(), &host);
  EXPECT_FALSE(rig.form->isVisible());
  rig.form->Dock(rig.form.get());
  EXPECT_EQ(rig.form->pnlAll->parentWidget(), rig.form.get());
  EXPECT_EQ(rig.form->CoolBar1->Band(2).Width, 123);
  EXPECT_EQ(rig.form->Grid().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(rig.form->gridLeftBar->isVisibleTo(rig.form->pnlAll));
  EXPECT_EQ(rig.host.spellReapplied, 2);
  rig.form->Dock(&host);
  rig.form->Dock(nullptr);  // out of sight, home again
  EXPECT_EQ(rig.form->pnlAll->parentWidget(), rig.form.get());
  EXPECT_FALSE(rig.form->pnlAll->isVisibleTo(rig.form.get()));
}

TEST(FmSrtEditor, AutoPauseButtonSwitchesTheRepeatMode) {
  WindowRig rig;
  rig.host.paused = true;
  rig.form->btnRepMdAutoPause->click();
  rig.form->btnRepMdAutoPause->click();
  EXPECT_EQ(rig.host.autoPauseModes, (QList<bool>{true, false}));
  EXPECT_EQ(rig.host.plays, 1);  // up while paused: playing goes on
  rig.form->SetAutoPauseDown(true);
  EXPECT_TRUE(rig.form->btnRepMdAutoPause->isChecked());
  EXPECT_EQ(rig.host.autoPauseModes.size(), 2);
}

TEST(FmSrtEditor, SaveKeysAndActionsConfirmTheLineFirst) {
  WindowRig rig;
  rig.form->Mocontent->setPlainText("typed");
  QTest::keyClick(rig.form->Mocontent, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(rig.main.GetRawText(0), "typed");
  rig.action("actSaveAs")->trigger();
  EXPECT_EQ(rig.host.saves, (QList<bool>{false, true}));
}

// Bound from an empty start, then docked into a narrow pane: the bands flow
// onto rows inside it and the menu band shows its menus whole.
TEST(FmSrtEditor, ANarrowDockFlowsTheBandsOntoRows) {
  SettingsFolder settings;
  FakeWindowHost host;
  TSrtHandle main;
  fillRows(main, 5);
  TFmSrtEditor form(host);
  form.ResetView(nullptr, nullptr, nullptr);
  EXPECT_FALSE(form.pnlAll->isEnabled());
  form.ApplyMode(7);
  form.show();
  form.ResetView(&main, nullptr, nullptr);
  EXPECT_EQ(form.Grid().SelCount(), 1);
  EXPECT_TRUE(form.btnRecAdd->isEnabled());
  QWidget dock;
  dock.resize(250, 500);
  dock.show();
  form.Dock(&dock);
  QApplication::processEvents();
  for (int i = 0; i < form.CoolBar1->BandCount(); ++i) {
    const TCoolBand &band = form.CoolBar1->Band(i);
    if (band.Control->isVisible()) {
      EXPECT_LE(band.Control->geometry().right(), form.CoolBar1->width()) << i;
    }
  }
  int menus = 0;
  for (QAction *top : form.MenuBar->actions()) menus += form.MenuBar->widgetForAction(top) ? 1 : 0;
  EXPECT_EQ(menus, 4);
  EXPECT_GE(form.MenuBar->width(), form.MenuBar->minimumWidth());
  form.Dock(&form);  // home before the dock goes
}

// Docked narrow, in either UI language, each band button shows its whole
// caption and none overlaps another: a cut band wraps its buttons.
TEST(FmSrtEditor, NarrowDockedBandsShowEveryCaptionWhole) {
  for (int lang : {0, 1}) {
    SCOPED_TRACE(lang);
    ScopedUiLanguage language(lang);
    SettingsFolder settings;
    FakeWindowHost host;
    TSrtHandle main;
    fillRows(main, 5);
    TFmSrtEditor form(host);
    language.ApplyLangToForm(&form);
    form.UpdateToolbarCaptions();
    form.ApplyMode(7);
    form.show();
    form.ResetView(&main, nullptr, nullptr);
    QWidget dock;
    dock.resize(180, 500);
    dock.show();
    form.Dock(&dock);
    QApplication::processEvents();
    for (QWidget *band : {form.pgScrol_MainMove, form.pgScrol_Edit, form.pgScrol_misc1}) {
      QList<QRect> placed;
      for (QToolButton *button : band->findChildren<QToolButton *>()) {
        if (!button->isVisible()) continue;
        SCOPED_TRACE(button->objectName().toStdString());
        if (button->icon().isNull()) {  // a caption, not an icon, is shown
          EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()));
        }
        EXPECT_LE(button->geometry().right(), band->width());
        EXPECT_LE(button->geometry().bottom(), band->height());
        for (const QRect &other : placed) EXPECT_FALSE(other.intersects(button->geometry()));
        placed.append(button->geometry());
      }
      EXPECT_FALSE(placed.isEmpty());
    }
    form.Dock(&form);
  }
}

// Translating the docked content leaves the learner's focus where it was: in
// the editor, not passed on to the next control of the window (a font box
// whose name a key would replace), and outside it, not taken into it.
TEST(FmSrtEditor, TranslatingLeavesTheFocusWhereItWas) {
  SettingsFolder settings;
  FakeWindowHost host;
  TSrtHandle main;
  fillRows(main, 5);
  TFmSrtEditor form(host);
  form.ApplyMode(7);
  form.ResetView(&main, nullptr, nullptr);
  QWidget window;
  window.resize(700, 500);
  auto *dock = new QWidget(&window);
  dock->setGeometry(0, 0, 500, 500);
  auto *next = new QLineEdit(QStringLiteral("DejaVu Sans"), &window);
  next->setGeometry(510, 0, 150, 24);
  window.show();
  form.Dock(dock);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const struct {
    const char *name;
    QWidget *control;
  } rows[] = {{"the line's text", form.Mocontent},
              {"the rows", form.gdvw1},
              {"a control outside the editor", next}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    row.control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), row.control);
    form.ApplyLanguage();
    EXPECT_EQ(QApplication::focusWidget(), row.control);
  }
  form.Dock(&form);  // home before the dock goes
}

// Dragging from a row selects every row down to the one under the pointer;
// reaching a time column ends the drag.
TEST(FmSrtEditor, DraggingSelectsRowsUntilATimeColumn) {
  WindowRig rig;
  rig.form->resize(900, 600);
  rig.form->show();
  TSrtEditorGridView &grid = rig.form->Grid();
  const auto at = [&](int row, int column) {
    return grid.visualRect(grid.model()->index(row, column)).center();
  };
  const int content = TSrtEditorGridModel::col_content_htm;
  QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, at(2, content));
  QMouseEvent move(QEvent::MouseMove, at(5, content), grid.viewport()->mapToGlobal(at(5, content)),
                   Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(grid.viewport(), &move);
  EXPECT_EQ(grid.SelFirst(), 2);
  EXPECT_EQ(grid.SelLast(), 5);
  EXPECT_TRUE(rig.action("ActEdit_MultiRowAdjShow")->isEnabled());
  QMouseEvent overTime(QEvent::MouseMove, at(7, TSrtEditorGridModel::col_Bt),
                       grid.viewport()->mapToGlobal(at(7, TSrtEditorGridModel::col_Bt)),
                       Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(grid.viewport(), &overTime);
  QMouseEvent further(QEvent::MouseMove, at(8, content),
                      grid.viewport()->mapToGlobal(at(8, content)), Qt::NoButton, Qt::LeftButton,
                      {});
  QApplication::sendEvent(grid.viewport(), &further);
  EXPECT_EQ(grid.SelLast(), 5);
  QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at(8, content));
}

// The multi-row panel shifts the selected rows by its delta: a click once,
// the minus box backwards, start only when asked.
TEST(FmSrtEditor, MultiRowPanelShiftsTheSelectedRows) {
  WindowRig rig;
  rig.form->Grid().SelectRange(1, 3);
  rig.action("ActEdit_MultiRowAdjShow")->trigger();
  EXPECT_TRUE(rig.form->PnlMultiRowAdj->isVisibleTo(rig.form.get()));
  QTest::mouseClick(rig.form->btnMultiRowAdj_apply, Qt::LeftButton);
  EXPECT_EQ(rig.main.GetStart(1), 1120);
  EXPECT_EQ(rig.main.GetEnd(3), 3820);
  EXPECT_EQ(rig.main.GetStart(4), 4100);
  rig.form->ckbMinus->setChecked(true);
  rig.form->rdo_MultiRowAdj[1]->setChecked(true);
  QTest::mouseClick(rig.form->btnMultiRowAdj_apply, Qt::LeftButton);
  EXPECT_EQ(rig.main.GetStart(1), 1100);
  EXPECT_EQ(rig.main.GetEnd(1), 1820);
  // The hot key's entry: once more, the same way, only while the panel shows.
  rig.form->StartRowAdjRepeat();
  EXPECT_EQ(rig.main.GetStart(2), 2100);
  rig.form->show();
  rig.form->StartRowAdjRepeat();
  EXPECT_EQ(rig.main.GetStart(2), 2080);
}

TEST(FmSrtEditor, FindAndReplaceWalkTheRows) {
  WindowRig rig;
  ScriptedMessageBox messages;
  rig.action("ActShowReplace")->trigger();
  QApplication::processEvents();
  auto *dialog = rig.form->findChild<TFmSrtEditor_SearchDlg *>();
  ASSERT_NE(dialog, nullptr);
  dialog->cbbFind->setEditText("row 7");
  dialog->CbbReplace->setEditText("seventh");
  dialog->btnSearchClick();
  EXPECT_EQ(rig.edited(), 7);
  EXPECT_EQ(rig.form->Grid().currentIndex().row(), 7);
  rig.form->ReplaceAll();
  EXPECT_EQ(rig.main.GetRawText(7), "seventh");
  EXPECT_EQ(rig.form->Mocontent->toPlainText(), "seventh");
  ASSERT_FALSE(messages.shown().isEmpty());
  EXPECT_EQ(messages.shown().last().text, "1 lines have been replaced. ");
}

// Ctrl+F in the line box: the find dialog takes the keys, so what the learner
// types is searched for and the row's line stays as it was; the same when it
// is asked for again while it shows.
TEST(FmSrtEditor, TheFindDialogTakesTheKeys) {
  WindowRig rig;
  ScriptedMessageBox messages;
  rig.form->show();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    rig.form->activateWindow();
    rig.form->Mocontent->setFocus();
    QApplication::processEvents();
    QTest::keyClick(rig.form->Mocontent, Qt::Key_F, Qt::ControlModifier);
    QApplication::processEvents();
    auto *dialog = rig.form->findChild<TFmSrtEditor_SearchDlg *>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(QApplication::focusWidget(), "row 7");
    EXPECT_EQ(dialog->cbbFind->currentText(), "row 7");
    EXPECT_EQ(rig.form->Mocontent->toPlainText(), "row 0");
    EXPECT_FALSE(rig.form->Session().Line().IsModified());
  }
}

// The compare view against the note's marked block: rows show their marked
// results, the error column comes with the first use, and back off the rows
// show their own texts again.
TEST(FmSrtEditor, CompareViewShowsMarkedRowsAndTheirErrors) {
  WindowRig rig(2);
  EXPECT_TRUE(rig.form->Grid().isColumnHidden(TSrtEditorGridModel::col_errC));
  rig.form->btnShowCompare->click();
  EXPECT_TRUE(rig.action("Act_Compare_showresult")->isChecked());
  EXPECT_FALSE(rig.form->Grid().isColumnHidden(TSrtEditorGridModel::col_errC));
  EXPECT_EQ(rig.host.pauses, 1);
  const auto cell = [&](int row, int column) {
    return rig.form->Grid().model()->index(row, column).data().toString();
  };
  EXPECT_TRUE(cell(0, TSrtEditorGridModel::col_content_htm).contains("<font"));
  rig.form->btnShowCompare->click();
  EXPECT_EQ(cell(0, TSrtEditorGridModel::col_content_htm), "row 0");
}

// A menu the program type switches off leaves no button on the menu bar,
// rather than a greyed one without a word; the others show their caption.
TEST(FmSrtEditor, MenusSwitchedOffLeaveNoBlankButton) {
  for (int type : {3, 5, 7}) {
    SCOPED_TRACE(type);
    WindowRig rig(3, type);
    rig.form->show();
    QApplication::processEvents();
    for (QAction *top : rig.form->MenuBar->actions()) {
      SCOPED_TRACE(top->objectName().toStdString());
      auto *button = qobject_cast<QToolButton *>(rig.form->MenuBar->widgetForAction(top));
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->isVisible(), top->isEnabled());
      if (button->isVisible()) {
        EXPECT_FALSE(button->text().trimmed().isEmpty());
      }
    }
  }
}

// A later mode brings back the menus an earlier one switched off: after
// Subtitle editing (switched from, or the last run's mode when the start
// question picks another) the Edit menu with its row commands and the View
// menu are there again in the advanced modes, whole on their band; a mode
// that leaves the editor as it is keeps them off.
TEST(FmSrtEditor, MenusSwitchedOffComeBackInALaterMode) {
  const struct {
    const char *name;
    QList<int> types;
    bool editAndView;
  } rows[] = {
      {"Subtitle editing, then its advanced variant", {3, 4}, true},
      {"the last run's Subtitle editing, Full chosen at the start", {3, 7}, true},
      {"Full, Subtitle editing, Full again", {7, 3, 7}, true},
      {"Subtitle editing, then Dictation", {3, 5}, false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    WindowRig rig(3, row.types.first());
    rig.form->show();
    for (int type : row.types.mid(1)) {
      rig.host.programType = type;
      rig.form->ApplyMode(type);
    }
    QApplication::processEvents();
    for (const char *name : {"ActTopbase_Edit", "ActTopbase_View"}) {
      SCOPED_TRACE(name);
      QAction *menu = rig.action(name);
      EXPECT_EQ(menu->isEnabled(), row.editAndView);
      auto *button = qobject_cast<QToolButton *>(rig.form->MenuBar->widgetForAction(menu));
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->isVisible(), row.editAndView);
      EXPECT_EQ(button->isEnabled(), row.editAndView);
      if (!row.editAndView) continue;
      EXPECT_FALSE(button->text().trimmed().isEmpty());
      // Whole, not squeezed into the height the band had without menus.
      EXPECT_GE(button->height(), button->sizeHint().height());
      const int top = button->mapTo(rig.form->pgScrol_MainMenu, QPoint()).y();
      EXPECT_GE(top, 0);
      EXPECT_LE(top + button->height(), rig.form->pgScrol_MainMenu->height());
    }
  }
}

// The grid keeps the row's times and text in view when the line editor
// makes the text column current: that column is far wider than the pane,
// and scrolling to it would leave only its empty end or push the times out.
TEST(FmSrtEditor, ATextCellMadeCurrentKeepsTimesAndTextInView) {
  for (int type : {5, 7}) {
    SCOPED_TRACE(type);
    WindowRig rig(30, type);
    QWidget dock;
    dock.resize(400, 500);
    dock.show();
    rig.form->Dock(&dock);
    QApplication::processEvents();
    TSrtEditorGridView &grid = rig.form->Grid();
    for (int row : {1, 25, 2}) {
      SCOPED_TRACE(row);
      rig.form->FocusRow(row - 1);
      grid.setCurrentIndex(grid.model()->index(row, TSrtEditorGridModel::col_content_htm));
      QApplication::processEvents();
      const int width = grid.viewport()->width();
      const int text = grid.columnViewportPosition(TSrtEditorGridModel::col_content_htm);
      EXPECT_GE(grid.columnViewportPosition(TSrtEditorGridModel::col_Bt), 0);
      EXPECT_GT(text, 0);
      EXPECT_LT(text, width - 20);
      const int y = grid.rowViewportPosition(row);
      EXPECT_GE(y, 0);
      EXPECT_LT(y, grid.viewport()->height());
    }
    rig.form->Dock(rig.form.get());
  }
}

// The tips show the repeat-mode button's word whole, whatever its length.
TEST(EditorTips, TheRepeatModeWordIsNotCut) {
  TFmSrtEditor_tips tips(nullptr);
  tips.SetIcons(QIcon(), QString::fromUtf8("句尾暫停"));
  tips.findChild<QLabel *>(QStringLiteral("ImgRepMode"))->setText("Pause");
  tips.SetStayOnTop(true);
  tips.resize(100, tips.height());  // a window squeezed narrower than its texts
  auto *glyph = tips.findChild<QLabel *>(QStringLiteral("ImgRepMode"));
  ASSERT_NE(glyph, nullptr);
  EXPECT_GE(glyph->contentsRect().width(), glyph->fontMetrics().horizontalAdvance("Pause"));
}

}  // namespace

// The number column stays in view whatever the pane's width, at the first
// start and after each restart that brings the stored layout back (its text
// column far wider than the pane): the grid moves to the edited row and the
// playing row by its rows alone.
TEST(FmSrtEditor, TheNumberColumnStaysInViewAcrossRestarts) {
  SettingsFolder settings;
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    FakeWindowHost host;
    host.programType = 4;
    TSrtHandle main;
    fillRows(main, 30);
    TFmSrtEditor form(host);
    form.ApplyMode(host.programType);
    QWidget dock;
    dock.resize(250, 300);
    dock.show();
    form.Dock(&dock);
    form.ResetView(&main, nullptr, nullptr);
    QApplication::processEvents();
    const TSrtEditorGridView &grid = form.Grid();
    EXPECT_FALSE(grid.isColumnHidden(TSrtEditorGridModel::col_No));
    EXPECT_EQ(grid.columnViewportPosition(TSrtEditorGridModel::col_No), 0);
    form.EditorAction("ActSyncScroll")->setChecked(true);
    form.SetPlayingLine(25);
    QApplication::processEvents();
    EXPECT_EQ(grid.columnViewportPosition(TSrtEditorGridModel::col_No), 0);
    EXPECT_GE(grid.rowViewportPosition(25), 0);
    form.SaveSettings();
    form.Dock(&form);
    ASSERT_TRUE(SaveAllIniFiles());
  }
}
