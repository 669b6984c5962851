/*
 * Drives the hotkey table window with synthetic key events and direct handler calls, then checks
 * the grid, the key box, the files on disk and the registry. An edit moves in stages: a key press
 * goes to HotKey1, btnapplyClick puts it in the selected grid row and sets Modified(), and a save
 * or OK writes the file. The window opens on the table stored as current, so a test that wants the
 * small three-row table calls useLearnersTable() before it builds the form. Tests that go through
 * ShowHotkeyDialog queue their steps on a zero timer first, because that call returns after the
 * dialog has closed.
 */
#include "shell/hotkeys/TFmHotKeyTb.h"

#include "HotkeyRig.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TQzLang.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/VirtualKeys.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/HotkeyFiles.h"
#include "shell/hotkeys/THkeyGridRows.h"
#include "shell/hotkeys/THkeyGridView.h"
#include "shell/hotkeys/THotKey.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using VirtualKeys::scCtrl;

namespace {

// Sends both events straight to the widget, so their effects are complete on return and keyboard
// focus plays no part. The scan code travels as the event's native scan code; the native virtual
// key and native modifiers stay 0.
void press(QWidget *target, int key, Qt::KeyboardModifiers mods, quint32 scanCode) {
  QKeyEvent down(QEvent::KeyPress, key, mods, scanCode, 0, 0);
  QApplication::sendEvent(target, &down);
  QKeyEvent up(QEvent::KeyRelease, key, mods, scanCode, 0, 0);
  QApplication::sendEvent(target, &up);
}

QStringList listed(const QListWidget *list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

class FmHotKeyTbTest : public ::testing::Test {
 protected:
  // A learner's table that is current: rows 1-3, the first and last on F1.
  // The shipped tables go once the learner's copies are made, so the small
  // table shows as it stands, without the shipped rows of the commands it lacks.
  void useLearnersTable() {
    EnsureUserHotkeyFiles();
    for (const char *name : {"default.Hkey", "simple_for_dictate.Hkey"})
      QFile::remove(ProgramDir + "system/hotkey/" + name);
    mine = folders.userTable("mine.Hkey");
    // A row is id, key, area and description. Rows 0 and 2 share F1 although their areas differ,
    // and the form still counts them as duplicates.
    WriteTable(mine, {{61, "F1", "prog", "first"},
                      {62, "F2", "prog", "second"},
                      {63, "F1", "srtEditor", "third"}});
    // Has to happen before a form is constructed, since the form picks its table from this setting
    // when it opens.
    StoreCurrentHotkeyTable(mine);
  }

  // Members are destroyed in reverse order, so the folders outlast the message box and the host.
  HotkeyFolders folders;
  FakeHotkeyHost host;
  ScriptedMessageBox messages;
  // Stays empty in a test that does not call useLearnersTable().
  QString mine;
};

TEST_F(FmHotKeyTbTest, OpensOnTheCurrentTableInRowOrderWithTheFirstRowSelected) {
  TFmHotKeyTb form(host);
  // The constructor itself publishes the window in the global pointer, which the dialog tests
  // later use to reach it.
  EXPECT_EQ(FmHotKeyTb, &form);
  EXPECT_EQ(host.translations, 1);
  EXPECT_EQ(form.CurrentTableFile(), folders.userTable("default.Hkey"));
  EXPECT_EQ(form.CboxFiles->currentText(), "default.Hkey");
  EXPECT_EQ(form.CboxFiles->count(), 2);
  ASSERT_EQ(form.gdvw1->RowCount(), ShippedRowCount());
  EXPECT_EQ(form.gdvw1->currentRow(), 0);
  // The first row's key is already in the key box on opening, and loading it there does not count
  // as a modification.
  EXPECT_EQ(form.HotKey1->text(), form.gdvw1->CellText(0, Hkey::col_Hkey));
  EXPECT_FALSE(form.Modified());
  EXPECT_TRUE(form.Duplicates().Rows().isEmpty());
  for (int c : {Hkey::col_HKeyId, Hkey::col_IdStr, Hkey::col_Hkey_int, Hkey::col_appareaStr,
                Hkey::col_apparea, Hkey::col_SortDefault, Hkey::col_funName})
    EXPECT_TRUE(form.gdvw1->isColumnHidden(c)) << c;
  EXPECT_GE(form.gdvw1->columnWidth(Hkey::col_description), 300);

  host.uiLanguage = 0;  // English shows the English names
  TFmHotKeyTb english(host);
  EXPECT_FALSE(english.gdvw1->isColumnHidden(Hkey::col_funName));
}

TEST_F(FmHotKeyTbTest, KeysInTwoRowsArePaintedRedInBothRows) {
  useLearnersTable();
  TFmHotKeyTb form(host);
  // Duplicates are kept as zero-based grid positions padded to three digits, not as row ids: ids
  // 61 and 63 sit in rows 0 and 2, hence "000" and "002".
  EXPECT_EQ(form.Duplicates().Rows(), QStringList({"000", "002"}));
  EXPECT_TRUE(form.gdvw1CellColoring(0, Hkey::col_Hkey));
  EXPECT_TRUE(form.gdvw1CellColoring(2, Hkey::col_Hkey));
  EXPECT_FALSE(form.gdvw1CellColoring(1, Hkey::col_Hkey));
  // The colouring is decided per cell: row 0 is a duplicate, yet its description stays plain.
  EXPECT_FALSE(form.gdvw1CellColoring(0, Hkey::col_description));
}

TEST_F(FmHotKeyTbTest, ANewKeyListsTheRowsHoldingItAndApplyPutsItInTheRow) {
  useLearnersTable();
  TFmHotKeyTb form(host);
  // Selecting a row loads its key into the key box. That is no edit, so the apply button stays
  // hidden.
  form.gdvw1->SelectRow(1);
  EXPECT_EQ(form.HotKey1->text(), "F2");
  EXPECT_TRUE(form.btnapply->isHidden());
  press(form.HotKey1, Qt::Key_F1, Qt::NoModifier, 67);
  EXPECT_EQ(form.HotKey1->text(), "F1");
  EXPECT_FALSE(form.btnapply->isHidden());
  EXPECT_FALSE(form.Lbox_rep->isHidden());
  // After the heading, rows are named by their one-based number, so grid rows 0 and 2 appear as 1
  // and 3. The selected row is absent because its grid cell still holds F2 until the key is
  // applied.
  EXPECT_EQ(listed(form.Lbox_rep),
            QStringList({QString::fromUtf8("重複定義"), "1 : first", "3 : third"}));

  form.btnapplyClick();
  EXPECT_TRUE(form.Modified());
  EXPECT_TRUE(form.btnapply->isHidden());
  EXPECT_EQ(form.gdvw1->CellText(1, Hkey::col_Hkey), "F1");
  // The key is stored twice, as text and as the decimal shortcut number, and both must change
  // together. F1 is 0x70, which is 112.
  EXPECT_EQ(form.gdvw1->CellText(1, Hkey::col_Hkey_int), "112");
  EXPECT_EQ(form.gdvw1->CellText(1, Hkey::col_appareaStr), "prog");
  // The colouring follows at the next sort.
  EXPECT_FALSE(form.gdvw1CellColoring(1, Hkey::col_Hkey));
  // Sorting by row number leaves the rows in their places, so row 1 is still the edited one. All
  // three rows now hold F1.
  form.gdvw1->SortByColumn(Hkey::col_Id, true);
  EXPECT_TRUE(form.gdvw1CellColoring(1, Hkey::col_Hkey));
}

TEST_F(FmHotKeyTbTest, ANewKeyForAnEditorRowKeepsItsArea) {
  useLearnersTable();
  TFmHotKeyTb form(host);
  // This row starts in srtEditor while the one edited in the previous test is in prog, so an apply
  // that wrote a fixed area would fail in one of the two tests.
  form.gdvw1->SelectRow(2);
  press(form.HotKey1, Qt::Key_F7, Qt::NoModifier, 73);
  form.btnapplyClick();
  EXPECT_EQ(form.gdvw1->CellText(2, Hkey::col_appareaStr), "srtEditor");
  EXPECT_EQ(form.gdvw1->CellText(2, Hkey::col_Hkey), "F7");
}

TEST_F(FmHotKeyTbTest, ReservedKeysAndModifiersAloneChangeNothing) {
  useLearnersTable();
  TFmHotKeyTb form(host);
  // Ctrl+S is refused: the box returns to the row's own key, F1 (0x70), instead of going empty,
  // and the list box shows a warning where duplicates would otherwise appear.
  press(form.HotKey1, Qt::Key_S, Qt::ControlModifier, 39);
  EXPECT_EQ(form.HotKey1->HotKey(), 0x70);
  EXPECT_EQ(form.HotKey1->text(), "F1");
  EXPECT_TRUE(form.btnapply->isHidden());
  EXPECT_FALSE(form.Lbox_rep->isHidden());
  const QStringList warning = listed(form.Lbox_rep);
  // Asserted rather than expected, so that the indexing below cannot run past a shorter list.
  ASSERT_EQ(warning.size(), 9);
  EXPECT_TRUE(warning[0].contains(QString::fromUtf8("避免使用")));
  EXPECT_EQ(warning[1], QString::fromUtf8("Ctrl+A: 全選"));

  // A modifier pressed and released by itself must leave neither a partial text such as "Ctrl+"
  // nor a changed shortcut behind.
  press(form.HotKey1, Qt::Key_Control, Qt::ControlModifier, 37);
  press(form.HotKey1, Qt::Key_Shift, Qt::ShiftModifier, 50);
  EXPECT_EQ(form.HotKey1->HotKey(), 0x70);
  EXPECT_EQ(form.HotKey1->text(), "F1");
  EXPECT_TRUE(form.btnapply->isHidden());
  EXPECT_EQ(form.gdvw1->CellText(0, Hkey::col_Hkey), "F1");

  // Backspace clears the key.
  press(form.HotKey1, Qt::Key_Backspace, Qt::NoModifier, 22);
  // Shortcut 0 means no key. Clearing is a change like any other, so it can be applied, and with
  // no key there is nothing to list as a duplicate or a warning.
  EXPECT_EQ(form.HotKey1->HotKey(), 0);
  EXPECT_FALSE(form.btnapply->isHidden());
  EXPECT_TRUE(form.Lbox_rep->isHidden());
}

TEST_F(FmHotKeyTbTest, SaveAndOkWriteTheTableAndOkFillsTheRegistry) {
  useLearnersTable();
  THotkeysInfo registry;
  registry.SetHost(&host);
  TFmHotKeyTb form(host);
  form.SetRegistry(&registry);
  form.gdvw1->SelectRow(1);
  press(form.HotKey1, Qt::Key_K, Qt::ControlModifier, 45);
  form.btnapplyClick();
  form.MuFileSaveClick();
  EXPECT_FALSE(form.Modified());
  // The entry name is built from the zero-based row and the column's own name. That name already
  // starts with col_, hence the doubled "col" in the text.
  EXPECT_EQ(TUnicIniFile(mine).ReadString("TFmHotKeyTb_gdvw1", "R_1_col_col_Hkey", ""), "Ctrl+K");
  // A plain save writes the file and leaves the registry alone; it is OK that fills it.
  EXPECT_EQ(registry.Count(), 0);

  // Points the setting at another table, so the check after OK proves that OK itself stores the
  // open table as the current one.
  StoreCurrentHotkeyTable(folders.userTable("default.Hkey"));
  form.btnOkClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(CurrentHotkeyTable(), mine);
  // A registered id is the row's id plus 1524: row 62 answers Ctrl+K with 1586.
  EXPECT_EQ(registry.IdOfShortcut(scCtrl | 'K'), 62 + 1524);
  // Two of the three rows are registered. The srtEditor row is left out because this host has no
  // editor panel.
  EXPECT_EQ(registry.RegisteredCount(), 2);
}

TEST_F(FmHotKeyTbTest, AFailedSaveNamesTheTableOnceWithTheSystemsReason) {
  useLearnersTable();
  const QByteArray before = FileBytes(mine);
  TFmHotKeyTb form(host);
  form.gdvw1->SelectRow(1);
  press(form.HotKey1, Qt::Key_K, Qt::ControlModifier, 45);
  form.btnapplyClick();
  {
    // The limit lasts for this block, so it covers the save and is gone before the checks. Writing
    // past 64 bytes makes the system fail with "File too large", the reason the message has to
    // carry.
    FileSizeLimit limit(64);
    form.MuFileSaveClick();
  }
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(messages.shown()[0].text, "Can't save " + mine + ": File too large");
  // After a failed save the edit still counts as unsaved, so the learner can try again, and the
  // old table is intact byte for byte.
  EXPECT_TRUE(form.Modified());
  EXPECT_EQ(FileBytes(mine), before);
}

TEST_F(FmHotKeyTbTest, SaveAsRefusesPathsAndAsksBeforeOverwriting) {
  useLearnersTable();
  const QString other = folders.userTable("other.Hkey");
  WriteTable(other, {{1, "F9"}});
  const QByteArray otherBefore = FileBytes(other);
  QStringList answers;
  // Replaces the name prompt for the forms of this test. Each call takes the next answer, so a
  // test step must fill the list before it calls Save As. The prompt offers the open table's name
  // without its extension; it is "mine" at all three calls, because the two refused ones leave
  // that table open.
  TFmHotKeyTb::SetInputQuery(
      [&](QWidget *, const QString &caption, const QString &prompt, QString &value) {
        EXPECT_EQ(caption, "Input Box");
        EXPECT_EQ(prompt, "new Hotkey file name");
        EXPECT_EQ(value, "mine");
        value = answers.takeFirst();
        return true;
      });
  TFmHotKeyTb form(host);

  // A name with a path in it is refused with one message quoting it, and no file appears in
  // UserDir.
  answers = {"../escape"};
  form.MuFileSaveAsClick();
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_TRUE(messages.shown()[0].text.contains("../escape"));
  EXPECT_FALSE(QFileInfo::exists(UserDir + "escape.Hkey"));

  answers = {"other"};
  // Has to be set before the call, because the overwrite question is asked and answered inside it.
  // No leaves the other file untouched and the form on its old table.
  messages.answer(kIdNo);
  form.MuFileSaveAsClick();
  ASSERT_EQ(messages.shown().size(), 2);
  EXPECT_TRUE(messages.shown()[1].text.contains(other));
  EXPECT_EQ(FileBytes(other), otherBefore);
  EXPECT_EQ(form.CurrentTableFile(), mine);

  answers = {"fresh"};
  form.MuFileSaveAsClick();
  // The count stays at 2: a name not yet taken is saved without a question, and the form then
  // moves on to the new file.
  EXPECT_EQ(messages.shown().size(), 2);
  EXPECT_EQ(form.CurrentTableFile(), folders.userTable("fresh.Hkey"));
  THkeyGridRows saved, original;
  LoadHkeyTable(saved, folders.userTable("fresh.Hkey"));
  LoadHkeyTable(original, mine);
  // Asserted so that the loops read rows that exist. They compare the hidden columns too, not just
  // what the grid shows.
  ASSERT_EQ(saved.RowCount(), 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < Hkey::kColumnCount; ++c)
      EXPECT_EQ(saved.CellText(r, c), original.CellText(r, c));
  EXPECT_EQ(form.CboxFiles->currentText(), "fresh.Hkey");
  TFmHotKeyTb::SetInputQuery(nullptr);
}

TEST_F(FmHotKeyTbTest, ChoosingAnotherTableAsksToSaveFirst) {
  useLearnersTable();
  TFmHotKeyTb form(host);
  form.gdvw1->SelectRow(0);
  press(form.HotKey1, Qt::Key_F8, Qt::NoModifier, 74);
  form.btnapplyClick();
  const int defaultIndex = form.CboxFiles->findText("default.Hkey");

  messages.answer(kIdCancel);
  // Puts the list on the new entry as a user's choice would; the handler is then called by hand.
  form.CboxFiles->setCurrentIndex(defaultIndex);
  form.CboxFilesChange(defaultIndex);
  EXPECT_EQ(messages.shown().last().text, "The file has been modified.  Save it?");
  EXPECT_EQ(form.CurrentTableFile(), mine);
  // Cancel has to undo the choice as well: the list goes back to the open table, and the edit is
  // kept.
  EXPECT_EQ(form.CboxFiles->currentText(), "mine.Hkey");
  EXPECT_TRUE(form.Modified());

  messages.answer(kIdNo);
  form.CboxFilesChange(defaultIndex);
  EXPECT_EQ(form.CurrentTableFile(), folders.userTable("default.Hkey"));
  EXPECT_EQ(form.gdvw1->RowCount(), ShippedRowCount());
  EXPECT_FALSE(form.Modified());
  // No drops the edit: F8 never reached the file, which still has F1 in row 0.
  EXPECT_EQ(TUnicIniFile(mine).ReadString("TFmHotKeyTb_gdvw1", "R_0_col_col_Hkey", ""), "F1");
  // The row numbers start again at 1 and run without gaps once the other table is loaded.
  for (int r = 0; r < form.gdvw1->RowCount(); ++r)
    EXPECT_EQ(form.gdvw1->CellText(r, Hkey::col_Id), QString::number(r + 1));
}

TEST_F(FmHotKeyTbTest, AVanishedTableIsReportedAndTheCurrentOneKept) {
  useLearnersTable();
  TFmHotKeyTb form(host);
  // Looked up before the file is deleted. The form filled its list on opening, so the entry is
  // still offered although its file is gone.
  const int index = form.CboxFiles->findText("default.Hkey");
  QFile::remove(folders.userTable("default.Hkey"));
  form.CboxFilesChange(index);
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(messages.shown()[0].text,
            "The file does not exist!\r\n" + folders.userTable("default.Hkey"));
  EXPECT_EQ(form.CurrentTableFile(), mine);
  EXPECT_EQ(form.CboxFiles->currentText(), "mine.Hkey");
  EXPECT_EQ(form.gdvw1->RowCount(), 3);
}

TEST_F(FmHotKeyTbTest, CancelAfterAppliesLeavesFileAndRegistryAsBefore) {
  useLearnersTable();
  THotkeysInfo registry;
  registry.SetHost(&host);
  BuildHotkeyTableSilently(registry);
  const QByteArray fileBefore = FileBytes(mine);
  ASSERT_EQ(registry.RegisteredCount(), 2);
  // Stays -1 if the queued steps never run, which the check for 0 below would then catch.
  int registeredWhileOpen = -1;
  // Runs once the dialog's event loop is going. The captured locals are still alive then, since
  // ShowHotkeyDialog is called from this same scope, and btnCancelClick at the end closes the
  // dialog.
  QTimer::singleShot(0, [&] {
    ASSERT_NE(FmHotKeyTb, nullptr);
    registeredWhileOpen = registry.RegisteredCount();
    EXPECT_TRUE(FmHotKeyTb->cbox_apparea->isHidden());
    EXPECT_TRUE(FmHotKeyTb->ed_description->isHidden());
    for (int row : {0, 1}) {
      FmHotKeyTb->gdvw1->SelectRow(row);
      // Row 0 gets F10 and row 1 gets F11.
      press(FmHotKeyTb->HotKey1, Qt::Key_F10 + row, Qt::NoModifier, 76 + row);
      FmHotKeyTb->btnapplyClick();
    }
    FmHotKeyTb->btnCancelClick();
  });
  ShowHotkeyDialog(registry, host);
  EXPECT_EQ(FmHotKeyTb, nullptr);
  // The two hotkeys are released while the dialog is open and registered again after it closes.
  EXPECT_EQ(registeredWhileOpen, 0);
  EXPECT_EQ(FileBytes(mine), fileBefore);
  EXPECT_EQ(registry.RegisteredCount(), 2);
  // F1 (0x70) leads to row 61 again, with id 1585, while F10 (0x79), applied in the grid but
  // cancelled, is unknown.
  EXPECT_EQ(registry.IdOfShortcut(0x70), 61 + 1524);
  EXPECT_EQ(registry.IdOfShortcut(0x79), -1);
}

// Translates the window from one of the shipped language files.
class TranslatingHost : public FakeHotkeyHost {
 public:
  explicit TranslatingHost(const char *langFile) : file_(langFile) {}
  void ApplyLangToForm(QWidget *form) override {
    ::TranslateForm(form, QStringLiteral(SONVERA_PROGRAM_DIR) + "/lang/" + file_, 1);
  }

 private:
  QString file_;
};

bool isDuplicateRed(QRgb pixel) { return pixel == qRgb(255, 0, 0); }

// Gives the first row with that key text, or -1 when there is none, so callers check the result
// before using it as an index.
int rowOfKey(const THkeyGridView &grid, const QString &key) {
  for (int r = 0; r < grid.RowCount(); ++r)
    if (grid.CellText(r, Hkey::col_Hkey) == key) return r;
  return -1;
}

// The dialog as the learner sees it, after giving "pause" the key of "play".
// Set SONVERA_SCREENSHOT_DIR to keep the pictures for a look.
TEST_F(FmHotKeyTbTest, TheDialogShowsADuplicateInRedInEachLanguage) {
  struct Case {
    const char *langFile;
    int uiLanguage;
    const char *duplicateHeading;
  };
  const Case cases[] = {{"eng.lang", 0, "Also defined in:"}, {"chs.lang", 1, "重复定义"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.langFile);
    TranslatingHost translating(c.langFile);
    translating.uiLanguage = c.uiLanguage;
    THotkeysInfo registry;
    QTimer::singleShot(0, [&] {
      TFmHotKeyTb &form = *FmHotKeyTb;
      const int play = rowOfKey(*form.gdvw1, "F5"), pause = rowOfKey(*form.gdvw1, "F6");
      ASSERT_GE(play, 0);
      ASSERT_GE(pause, 0);
      form.gdvw1->SelectRow(pause);
      press(form.HotKey1, Qt::Key_F5, Qt::NoModifier, 71);
      form.btnapplyClick();
      // The red colouring is brought up to date by a sort, not by the apply.
      form.gdvw1->SortByColumn(Hkey::col_Id, true);
      // Moves the selection off the pause row and back, so the list checked next belongs to the
      // key now stored there.
      form.gdvw1->SelectRow(play - 2);
      form.gdvw1->SelectRow(pause);
      EXPECT_EQ(form.Lbox_rep->item(0)->text(), QString::fromUtf8(c.duplicateHeading));
      // Lets pending layout and paint events run before the picture is taken.
      QApplication::processEvents();
      // This format makes each pixel opaque, so it can be compared directly with a qRgb value.
      const QImage shot = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QString dir = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
      if (!dir.isEmpty()) shot.save(QDir(dir).filePath(QString("hotkeys_%1.png").arg(c.langFile)));

      // Both key cells of F5 are red, the row above play's is not.
      const QPoint origin = form.gdvw1->viewport()->mapTo(&form, QPoint(0, 0));
      // Column and row positions are relative to the grid's viewport while the picture covers the
      // whole form, so the viewport's origin is added. The two-pixel inset aims at the cell's
      // background, clear of its border and text.
      const int x = form.gdvw1->columnViewportPosition(Hkey::col_Hkey) + 2;
      for (int row : {play - 1, play, pause}) {
        const int y = form.gdvw1->rowViewportPosition(row) + 2;
        EXPECT_EQ(isDuplicateRed(shot.pixel(origin + QPoint(x, y))), row != play - 1) << row;
      }
      // A key with every modifier fits its cell, and every column shown fits the window.
      const int keyWidth = form.gdvw1->fontMetrics().horizontalAdvance("Ctrl+Shift+Alt+Num Del");
      EXPECT_GE(form.gdvw1->columnWidth(Hkey::col_Hkey), keyWidth + 8);
      EXPECT_LE(form.gdvw1->horizontalHeader()->length(), form.gdvw1->viewport()->width());
      form.btnCancelClick();
    });
    ShowHotkeyDialog(registry, translating);
  }
}

}  // namespace
