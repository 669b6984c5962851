/*
 * Drives two dictionary option dialogs, the list of dictionaries and the word filter tables,
 * through their own widgets, and checks what is stored and what the caller gets back. Each test
 * builds a ProgramFolderKit first, because the dialogs find their files through the global folders
 * it redirects. Where a static function opens the dialog itself, the test installs a runner with
 * SetDictDialogRunner; the runner gets the dialog, works its widgets and returns the result in
 * place of a user. The runner is shared by the whole process, so the previous one is put back
 * afterwards.
 */
#include "PanesTestKit.h"
#include "dictionary/panes/DictDialogRunner.h"
#include "dictionary/panes/DictListScan.h"
#include "dictionary/panes/FilterTables.h"
#include "dictionary/panes/TDictGridView.h"
#include "dictionary/panes/TFmDict_FilterTb_set.h"
#include "dictionary/panes/TFmDict_dics_set.h"
#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "platform/win/TextEncoding.h"
#include "support/ScriptedMessageBox.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

TEST(DictManager, RowButtonsMoveTheSelectedRowAndOkKeepsTheOrder) {
  ProgramFolderKit kit;
  const QString a = kit.Dictionary("a", {"apple"});
  const QString b = kit.Dictionary("b", {"box"});
  const QString c = kit.Dictionary("c", {"cat"});
  // The user's folder of the options, when it exists, is scanned instead.
  const QString user = QFileInfo(kit.Dictionary("u", {"ux"}, "mine/")).absolutePath() + '/';
  {
    // The rows are already filled by the constructor, so they can be counted without showing the
    // dialog. One row means that only u was found and not the three dictionaries below "dict/".
    TFmDict_dics_set dialog(user);
    EXPECT_EQ(dialog.Rows().RowCount(), 1);
  }
  // The cast to a reference throws std::bad_cast if some other dialog is opened, so a wrong dialog
  // cannot be worked by mistake.
  const DictDialogRunner previous = SetDictDialogRunner([](QDialog &d) {
    auto &dialog = dynamic_cast<TFmDict_dics_set &>(d);
    dialog.btnUp->click();  // nothing selected: nothing moves
    // Row 2 is c. The selection has to travel with the moved row, since none of the following
    // clicks selects it again.
    dialog.gd1->SelectRow(2);
    dialog.btntop->click();     // c a b
    dialog.btndown->click();    // a c b
    dialog.btnBottom->click();  // a b c
    dialog.btnUp->click();      // a c b
    for (int r = 0; r < 3; ++r) dialog.gd1->item(r, 0)->setCheckState(Qt::Checked);
    dialog.btnOK->click();
    return d.result();
  });
  QStringList files;
  // The folder named here does not exist, so the scan falls back to the dictionaries below
  // "dict/".
  EXPECT_TRUE(TFmDict_dics_set::LoadDictList(files, true, kit.Root() + "nowhere/"));
  EXPECT_EQ(files, QStringList({a, c, b}));
  SetDictDialogRunner([](QDialog &d) {
    auto &dialog = dynamic_cast<TFmDict_dics_set &>(d);
    // This untick would show in the last check of the test if Cancel stored the rows.
    dialog.gd1->item(0, 0)->setCheckState(Qt::Unchecked);
    dialog.btnCancel->click();
    return d.result();
  });
  // The list still holds a, c, b from the call before. Cancel returns false and empties it too, so
  // a caller must not expect its old list back.
  EXPECT_FALSE(TFmDict_dics_set::LoadDictList(files, true, {}));
  EXPECT_TRUE(files.isEmpty());
  SetDictDialogRunner(previous);
  // Without showing, the stored rows give the list.
  EXPECT_TRUE(TFmDict_dics_set::LoadDictList(files, false, {}));
  EXPECT_EQ(files, QStringList({a, c, b}));
}

// An empty manager says where dictionaries go: the folders it searched.
TEST(DictManager, AnEmptyManagerSaysWhereDictionariesGo) {
  ProgramFolderKit kit;
  const QString own = kit.Root() + "mine/";
  QDir().mkpath(own);
  // The null string stands for no user's folder; the second round passes one that exists but is
  // empty.
  for (const QString &user : {QString(), own}) {
    SCOPED_TRACE(user.toStdString());
    TFmDict_dics_set dialog(user);
    // isVisible() is true only when the window around the label is shown as well, so the dialog is
    // shown before the checks.
    dialog.show();
    auto *note = dialog.findChild<QLabel *>(QStringLiteral("LbNoDict"));
    auto *folders = dialog.findChild<QLabel *>(QStringLiteral("LbDictFolders"));
    ASSERT_TRUE(note && folders);
    EXPECT_TRUE(note->isVisible());
    EXPECT_FALSE(note->text().trimmed().isEmpty());
    EXPECT_TRUE(folders->isVisible());
    EXPECT_EQ(folders->text().split('\n'), DictFolders(user));
  }
  kit.Dictionary("alpha", {"apple"});
  // The dialog scans when it is constructed, so a new one is made after the dictionary was
  // written. The braces matter: with parentheses this line would declare a function.
  TFmDict_dics_set dialog{QString()};
  dialog.show();
  EXPECT_FALSE(dialog.findChild<QLabel *>(QStringLiteral("LbNoDict"))->isVisible());
  EXPECT_FALSE(dialog.findChild<QLabel *>(QStringLiteral("LbDictFolders"))->isVisible());
}

// The learner's choice of dictionaries is kept in their settings folder and
// comes back from there, whether or not the program's folder could be written;
// another learner has made no choice yet and uses every dictionary.
TEST(DictManager, TheChoiceIsKeptInTheLearnersSettingsFolder) {
  for (const bool writable : {false, true}) {
    SCOPED_TRACE(writable ? "writable program folder" : "read-only program folder");
    // A new kit for each round brings an empty settings folder, so the choice stored in the first
    // round cannot reach the second.
    ProgramFolderKit kit;
    const QString a = kit.Dictionary("a", {"apple"}, "system/");
    const QString b = kit.Dictionary("b", {"box"}, "system/");
    // The kit clears this global. Pointing it at the test's own folder lets both dictionaries be
    // found even in the round where ProgramDir leads nowhere.
    SystemStarDictFolder = kit.Root() + "system/";
    // Nobody, not even root, can create files in /proc.
    if (!writable) ProgramDir = "/proc/sonvera-program/";
    ScriptedMessageBox messages;
    const DictDialogRunner previous = SetDictDialogRunner([](QDialog &d) {
      auto &dialog = dynamic_cast<TFmDict_dics_set &>(d);
      // With no choice stored, the rows start ticked. Unticking row 0, which is a, therefore
      // leaves b alone.
      dialog.gd1->item(0, 0)->setCheckState(Qt::Unchecked);
      dialog.btnOK->click();
      return d.result();
    });
    QStringList files;
    EXPECT_TRUE(TFmDict_dics_set::LoadDictList(files, true, {}));
    SetDictDialogRunner(previous);
    EXPECT_EQ(files, QStringList({b}));
    // A program folder that cannot be written is no reason to disturb the learner with a message.
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(StoredDictSettingsFile(), UserDictSettingsFile());
    // In the writable round ProgramDir is the kit's root, so this file could be created there; the
    // choice must go to the learner's folder all the same.
    EXPECT_FALSE(QFileInfo::exists(kit.Root() + "dict/___dict setting.big5.txt"));
    EXPECT_TRUE(TFmDict_dics_set::LoadDictList(files, false, {}));
    EXPECT_EQ(files, QStringList({b}));

    const QString first = UserDir;
    // Changing UserDir is all it takes to become another learner, because the stored choice is
    // looked up again at each call.
    UserDir = kit.Root() + "second learner/";
    EXPECT_TRUE(TFmDict_dics_set::LoadDictList(files, false, {}));
    EXPECT_EQ(files, QStringList({a, b}));
    UserDir = first;
  }
}

TEST(FilterDialog, ABoxIsRefusedWhileTheOtherOfItsRowIsTicked) {
  ProgramFolderKit kit;
  kit.Write("dict filter/simple/easy.txt", "the\r\n");
  kit.Write("dict filter/simple/more.txt", "box\r\n");
  ScriptedMessageBox messages;
  TFmDict_FilterTb_set dialog;
  // With both arguments false the dialog shows the simple folder, whose two files give the two
  // rows, and the forbid kind.
  dialog.ShowTables(false, false);
  ASSERT_EQ(dialog.Rows().RowCount(), 2);
  // The number that Rows() gives for a field is also the column in the grid, so it serves item()
  // and columnWidth() alike.
  const int only = dialog.Rows().Col("select_only");
  const int forbid = dialog.Rows().Col("select_forbid");
  dialog.gdvw1->SelectRow(0);
  dialog.gdvw1->item(0, only)->setCheckState(Qt::Checked);
  dialog.gdvw1->item(0, forbid)->setCheckState(Qt::Checked);
  // Taking the refused tick back changes the item a second time. Exactly one message shows that
  // this change does not raise another.
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_EQ(messages.shown()[0].text, " can not check in both column ");
  EXPECT_FALSE(dialog.Rows().Checked(0, "select_forbid"));
  EXPECT_EQ(dialog.gdvw1->item(0, forbid)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(dialog.Rows().Checked(0, "select_only"));
  // The chosen kind's column is the wide one.
  EXPECT_GT(dialog.gdvw1->columnWidth(forbid), dialog.gdvw1->columnWidth(only));
  dialog.rdoOnly->click();
  EXPECT_GT(dialog.gdvw1->columnWidth(only), dialog.gdvw1->columnWidth(forbid));
}

TEST(FilterDialog, OkMergesAndKeepsTheRowsOfEachTableFolder) {
  ProgramFolderKit kit;
  kit.Write("dict filter/simple/easy.txt", "the\r\nA\r\n");
  kit.Write("dict filter/pro/gre.txt", "zeal\r\n");
  // This settings file lies beside the tables but is not one of them: row 0 of the pro folder is
  // still expected to be gre.txt.
  kit.Write("dict filter/pro/___dict filter setting.big5_basicInfo.ini", "");
  bool studyOnly = false, pro = false;
  QString file;
  const DictDialogRunner previous = SetDictDialogRunner([](QDialog &d) {
    auto &dialog = dynamic_cast<TFmDict_FilterTb_set &>(d);
    dialog.Rows().SetChecked(0, "select_forbid", true);  // simple/easy.txt
    dialog.cbxPro->click();  // the simple folder's rows are kept, the pro ones shown
    // Row 0 now stands for another file than before the click, so the next tick goes to gre.txt.
    EXPECT_EQ(dialog.Rows().Cell(0, "filename"), "gre.txt");
    dialog.Rows().SetChecked(0, "select_only", true);
    dialog.rdoOnly->click();
    dialog.btnOK->click();
    // Only the folder on view and the chosen kind count. The one word of gre.txt gives 1, while
    // easy.txt, ticked in the simple folder with two words, adds nothing to the ignored total.
    EXPECT_EQ(dialog.windowTitle(), " total ignored words= 0 ;  total study-only words= 1");
    return d.result();
  });
  EXPECT_TRUE(TFmDict_FilterTb_set::EditFilterTables(studyOnly, pro, file));
  EXPECT_TRUE(studyOnly);
  EXPECT_TRUE(pro);
  EXPECT_EQ(file, StudyOnlyTableFile());
  EXPECT_EQ(TextEncoding::splitLines(LoadWideTextFile(StudyOnlyTableFile())),
            QStringList({"zeal"}));
  // Both folders remember their ticks.
  SetDictDialogRunner([](QDialog &d) {
    auto &dialog = dynamic_cast<TFmDict_FilterTb_set &>(d);
    // studyOnly and pro are still true from the first call, so this dialog opens on the pro folder
    // and one click on cbxPro leads back to the simple one.
    EXPECT_TRUE(dialog.Rows().Checked(0, "select_only"));
    dialog.cbxPro->click();
    EXPECT_TRUE(dialog.Rows().Checked(0, "select_forbid"));
    return int(QDialog::Rejected);
  });
  EXPECT_FALSE(TFmDict_FilterTb_set::EditFilterTables(studyOnly, pro, file));
  SetDictDialogRunner(previous);
}

}  // namespace
