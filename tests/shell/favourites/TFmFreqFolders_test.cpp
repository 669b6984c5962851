/*
 * Drives the favourites pane through a rig that creates sample files, supplies settings and stands
 * in for the dialogs. Files are made before the pane is first asked for, because its first listing
 * happens without any refresh call. Answers to prompts and message boxes are set before the action
 * that asks, while the questions, opened files and opened folders are recorded for checking
 * afterwards. The tests compare what the widgets show with what was written to the settings. The
 * last two groups cover the switch that docks the pane and the pane's look in three languages.
 */
#include "FreqFoldersRig.h"

#include "foundation/ProgramPaths.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "shell/favourites/TFreqFoldersSwitch.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "support/ScopedUiLanguage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Three media files with companions that share their stem. Companions and readme.txt must not
// become rows of their own. The third pair lies in a subfolder and differs in case (Lesson03 and
// lesson03), so its note is found only if the search goes into subfolders and matching ignores
// case.
const QStringList kSamples{
    "prog/media samples/lesson01_part.mp3",      "prog/media samples/lesson01_part.eng.srt",
    "prog/media samples/lesson02_part.mp3",      "prog/media samples/lesson02_part.chs.srt",
    "prog/media samples/lesson02_part.wform",    "prog/media samples/readme.txt",
    "prog/media samples/more/Lesson03_part.AVI", "prog/media samples/more/lesson03_part.Note.rtf"};

// The pane makes one favourite by itself on first start, with its subfolder check set to 1. That
// check is why Lesson03_part.AVI from the folder "more" appears among the rows.
TEST(TFmFreqFolders, FirstStartListsTheSamplesWithMarks) {
  FreqFoldersRig rig;
  rig.make(kSamples);
  TFmFreqFolders &pane = rig.pane();
  EXPECT_EQ(rig.setting("FmFreq_LvFd/caption0"), "Snv Samples");
  EXPECT_EQ(rig.setting("FmFreq_LvFd/check0"), "1");
  EXPECT_EQ(pane.CboX1->currentText(), "Snv Samples");
  EXPECT_EQ(rig.shownNames(),
            QStringList({"lesson01_part.mp3", "lesson02_part.mp3", "Lesson03_part.AVI"}));
  // Rows are media files and the columns read here are kinds of companion. lesson02 has both a
  // Chinese subtitle and a waveform, so its row is marked in columns 1 and 4.
  EXPECT_EQ(pane.LvFile->item(0, 0)->text(), "+");  // English
  EXPECT_EQ(pane.LvFile->item(1, 1)->text(), "+");  // Chinese
  EXPECT_EQ(pane.LvFile->item(1, 4)->text(), "+");  // waveform
  EXPECT_EQ(pane.LvFile->item(2, 3)->text(), "+");  // note
  EXPECT_EQ(pane.LvFile->horizontalHeaderItem(TFmFreqFolders::kPathColumn)->text(), "");

  // The handler is called directly with the centre of a cell, so no real pointer is needed. Row 1
  // has a Chinese subtitle but no English one, which gives one "Yes" and one "No" hint in the same
  // row.
  pane.LvFileMouseMove(pane.LvFile->visualItemRect(pane.LvFile->item(1, 1)).center());
  EXPECT_EQ(pane.LbHint->text(), QString::fromUtf8("Yes: Cn *.srt  中文字幕"));
  pane.LvFileMouseMove(pane.LvFile->visualItemRect(pane.LvFile->item(1, 0)).center());
  EXPECT_TRUE(pane.LbHint->text().startsWith("No: Eng"));

  pane.btnSmartFname->click();
  // Smart names leave out what a row shares with the one before it. lesson02_part.mp3 differs from
  // lesson01_part.mp3 only in the number and shrinks to "...02...", while the third file also has
  // another extension and so keeps its tail.
  EXPECT_EQ(rig.shownNames(), QStringList({"lesson01_part.mp3", "...02...", "...03_part.avi"}));
  EXPECT_EQ(rig.setting("FmFreq/btnSmartFname"), "1");
}

TEST(TFmFreqFolders, AddingFavourites) {
  FreqFoldersRig rig;
  const QString root = rig.make({"talks/a.mp3", "talks/deep/b.mp3"});
  TFmFreqFolders &pane = rig.pane();

  // The folder is taken from the chosen file, and its last part, "talks", is offered as the name.
  // The rig records each prompt as the question, a bar and the offered text.
  rig.chosenFile = root + "talks/a.mp3";
  rig.inputAnswers = {{false, {}}};
  pane.btnFdNewClick();  // Cancel adds nothing
  EXPECT_EQ(pane.Favourites().Items.size(), 1);
  EXPECT_EQ(rig.inputPrompts, QStringList({" input an simple name.|talks"}));

  rig.inputAnswers = {{true, "Talks"}};
  pane.btnFdNewClick();
  ASSERT_EQ(pane.Favourites().Items.size(), 2);
  EXPECT_EQ(pane.Favourites().Items[1], (TFavourite{"Talks", root + "talks/", false}));
  EXPECT_EQ(pane.CboX1->currentText(), "Talks");
  // A new favourite starts without subfolders, so talks/deep/b.mp3 is not listed yet.
  EXPECT_EQ(rig.shownNames(), QStringList({"a.mp3"}));
  EXPECT_EQ(rig.setting("FmFreq_LvFd/subItem01"), root + "talks/");
  EXPECT_EQ(rig.setting("FmFreq_LvFd/itemIndex"), "1");

  pane.CboX1->setCurrentIndex(0);
  // The path has no closing slash here but is stored with one, and both forms must count as the
  // same folder. The prompt count stays at two, from the cancelled and the accepted question
  // above.
  pane.AddFolder(root + "talks");  // already listed: selected, no question
  EXPECT_EQ(pane.Favourites().Items.size(), 2);
  EXPECT_EQ(pane.Favourites().ItemIndex, 1);
  EXPECT_EQ(rig.inputPrompts.size(), 2);

  // The file menu's subfolder switch lists again and is saved at once.
  pane.MuFileSubfoldersClick();
  EXPECT_EQ(rig.shownNames(), QStringList({"a.mp3", "b.mp3"}));
  EXPECT_EQ(rig.setting("FmFreq_LvFd/check1"), "1");

  // Row 1 is b.mp3 from the subfolder, so the folder opened must be the file's own and not the
  // root of the favourite.
  pane.LvFile->selectRow(1);
  pane.MuFileExplorerClick();
  EXPECT_EQ(rig.openedFolders, QStringList({root + "talks/deep/"}));
}

TEST(TFmFreqFolders, DeletingAndChangingPaths) {
  FreqFoldersRig rig;
  const QString root = rig.make({"x/a.mp3", "y/b.mp3"});
  TFmFreqFolders &pane = rig.pane();
  // An accepted answer with empty text still adds the folder. The steps below need it as row 1.
  rig.inputAnswers = {{true, {}}};
  pane.AddFolder(root + "x/");
  pane.btnFdMgr->click();  // the folders page
  EXPECT_EQ(pane.PgCtrl->currentWidget(), pane.TabFolders);
  EXPECT_FALSE(pane.btnSmartFname->isVisible() && pane.isVisible());

  pane.LvFd->selectRow(1);
  // The new path is given without a closing slash and must be saved with one.
  rig.inputAnswers = {{true, root + "y"}};
  pane.MuFdChangePathClick();
  EXPECT_EQ(rig.inputPrompts.last(), "  change path  |" + root + "x/");
  EXPECT_EQ(rig.setting("FmFreq_LvFd/subItem01"), root + "y/");

  rig.box.answer(kIdCancel);
  pane.LvFd->selectRow(1);
  pane.MuFdDelClick();
  EXPECT_EQ(pane.Favourites().Items.size(), 2);
  ASSERT_EQ(rig.box.shown().size(), 1);
  EXPECT_EQ(rig.box.shown()[0].text, "Are you sure to remove the Item?");
  EXPECT_EQ(rig.box.shown()[0].buttons, kMbYes | kMbCancel);
  // Row 1 is still selected after the cancelled question, so the second call acts on the same
  // favourite without selecting it again.
  rig.box.answer(kIdYes);
  pane.MuFdDelClick();
  EXPECT_EQ(pane.Favourites().Items.size(), 1);
  EXPECT_EQ(pane.Favourites().ItemIndex, 0);
  EXPECT_EQ(rig.setting("FmFreq_LvFd/itemcount"), "1");

  pane.btnFdMgr->click();  // back to the files
  EXPECT_EQ(pane.PgCtrl->currentWidget(), pane.TabFiles);
  EXPECT_EQ(pane.CboX1->count(), 1);
}

// Keeps the event loop running until the condition holds, for at most 20 seconds. It is needed
// because the next file of continuous play opens only after the call that starts it has returned.
bool waitFor(const std::function<bool()> &done) { return QTest::qWaitFor(done, 20000); }

TEST(TFmFreqFolders, PlayingAndContinuousPlay) {
  FreqFoldersRig rig;
  const QString root = rig.make(
      {"prog/media samples/a.mp3", "prog/media samples/b.mp3", "prog/media samples/c.mp3"});
  const QString samples = root + "prog/media samples/";
  TFmFreqFolders &pane = rig.pane();
  ASSERT_EQ(pane.Files().size(), 3);

  pane.LvFile->selectRow(2);
  pane.PlaySelected();
  EXPECT_EQ(rig.opened, QStringList({samples + "c.mp3"}));
  EXPECT_FALSE(pane.PlayNextIfContinuous());  // off

  pane.btnIsContPlayNext->click();
  // True means that another file is due, not that it is already open, hence the wait. Row 2 is the
  // last of three, so play wraps round to row 0.
  EXPECT_TRUE(pane.PlayNextIfContinuous());  // past the last row: the first
  ASSERT_TRUE(waitFor([&] { return rig.opened.size() == 2; }));
  EXPECT_EQ(rig.opened.last(), samples + "a.mp3");

  // The files go but their rows stay in the list. After a.mp3 both remaining candidates fail, and
  // play must stop rather than start a.mp3 again or leave the timer running.
  QFile::remove(samples + "b.mp3");
  QFile::remove(samples + "c.mp3");
  EXPECT_TRUE(pane.PlayNextIfContinuous());  // the rest vanished: nothing plays
  EXPECT_FALSE(pane.tmr_contPlayNext->isActive());
  EXPECT_EQ(rig.opened.size(), 2);

  pane.LvFile->selectRow(1);
  pane.PlaySelected();
  // Exactly one message shows that continuous play passed over the missing files silently. Only
  // playing a row directly reports that its file is gone.
  ASSERT_EQ(rig.box.shown().size(), 1);
  EXPECT_EQ(rig.box.shown()[0].text, "This file does not exists.  \r\n" + samples + "b.mp3");
  EXPECT_EQ(rig.opened.size(), 2);

  pane.StopContinuousPlay();
  EXPECT_FALSE(pane.IsContinuousPlay());
  pane.btnClose->click();
  EXPECT_EQ(rig.hideRequests, 1);
}

TEST(TFreqFoldersSwitch, DocksOnFirstUseThenShowsAndHides) {
  FreqFoldersRig rig;
  auto *client = new TAlignPanel;
  // Declared before the switch, so it is destroyed after it and the panels outlive the object that
  // uses them.
  std::unique_ptr<TAlignPanel> owner(client);
  client->resize(1000, 600);
  const TMainLayoutPanels panels = TMainLayoutPanels::Create(client);
  QAction action;
  TFreqFoldersSwitch freq(&rig, panels, nullptr, &action, [] { return false; });
  // A widget counts as visible only while its ancestors are shown, so the visibility checks below
  // need the client on screen.
  client->show();
  EXPECT_FALSE(freq.FreqFoldersBusy());

  freq.ActShowFreqDirExecute();
  ASSERT_NE(freq.Window(), nullptr);
  EXPECT_EQ(freq.Window()->parentWidget(), panels.PanelLeft);
  EXPECT_TRUE(panels.PanelLeft->isVisible());
  EXPECT_TRUE(panels.splitPnlLeft->isVisible());
  EXPECT_EQ(action.data().toInt(), 1);
  EXPECT_EQ(panels.PanelLeft->width(), 275);

  freq.ActShowFreqDirExecute();
  EXPECT_FALSE(panels.PanelLeft->isVisible());
  // isHidden() shows that the window itself was hidden, not merely covered by the hiding of its
  // parent panel.
  EXPECT_TRUE(freq.Window()->isHidden());
  EXPECT_EQ(action.data().toInt(), 0);
  freq.ActShowFreqDirExecute();
  EXPECT_TRUE(freq.Window()->isVisible());

  freq.Window()->btnIsContPlayNext->setChecked(true);
  EXPECT_TRUE(freq.FreqFoldersBusy());
}

// The docked pane as a learner sees it. Set SONVERA_SCREENSHOT_DIR to keep
// the pictures; without it the test only checks that no button text is cut.
class FreqFoldersScreens : public ::testing::TestWithParam<int> {};

// The parameter is both the language number and the index into the text lists below.
TEST_P(FreqFoldersScreens, Pane) {
  ScopedUiLanguage language(GetParam());
  FreqFoldersRig rig;
  rig.make(kSamples);
  // lesson04 has five companions, which gives the picture a far fuller row of marks than the other
  // samples do.
  rig.make({"prog/media samples/lesson04_part.mp3", "prog/media samples/lesson04_part.lrc",
            "prog/media samples/lesson04_part.eng.srt", "prog/media samples/lesson04_part.chs.srt",
            "prog/media samples/lesson04_part.note.rtf", "prog/media samples/lesson04_part.wform"});
  TFmFreqFolders &pane = rig.pane();
  // Translation comes before any measuring, since the button texts decide the widths.
  language.ApplyLangToForm(&pane);
  pane.btnSmartFname->click();
  pane.resize(275, 420);
  pane.show();
  pane.LvFile->selectRow(1);
  QApplication::processEvents();
  // 275 is the width the left panel gets when the pane is docked. A larger minimum would not fit
  // there.
  EXPECT_LE(pane.minimumSizeHint().width(), 275) << pane.minimumSizeHint().width();
  EXPECT_EQ(pane.btnFdMgr->text(), QStringList({"Manage", "管理", "管理"})[GetParam()]);
  for (QToolButton *b : pane.findChildren<QToolButton *>()) {
    // Buttons on the page not shown have no settled layout, so their widths say nothing.
    if (!b->isVisible()) continue;
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()));
  }
  const QString dir = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  const QString code = QStringList{"eng", "chs", "cht"}[GetParam()];
  if (!dir.isEmpty()) pane.grab().save(QDir(dir).filePath("favourites_" + code + ".png"));
  pane.btnFdMgr->click();
  QApplication::processEvents();
  if (!dir.isEmpty()) pane.grab().save(QDir(dir).filePath("favourites_folders_" + code + ".png"));
}

// A further language needs an entry in both text lists of the test, or its index runs past their
// end.
INSTANTIATE_TEST_SUITE_P(Languages, FreqFoldersScreens, ::testing::Values(0, 1, 2));

}  // namespace
