/*
 * Drives a real options window through its own controls and checks what the controls show, what
 * reaches the fakes held by OptionsRig, and what ends up in the two settings files. A test that
 * makes a window prepares the rig first (language, stored files, host flags) and then calls
 * Create(), since the window takes its starting values there. After that, changes go through
 * setters and clicks, and OK or closing stores them. Results also show in program-wide state such
 * as DefaultSaveName, TagDecimalPlaces, the chosen code page and TSubtitleSuffixLists::Shared(),
 * so the rig has to outlive its window.
 */
#include "shell/options/TFmOptions.h"

#include "OptionsTestKit.h"

#include "aatext/TAATextW.h"
#include "aatext/TSnvAATntLabel.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TSubtitleSuffixLists.h"
#include "platform/win/CodePageDetector.h"
#include "platform/win/CodePages.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/ISrtBarFonts.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "playback/study_bar/TLabelAgent.h"
#include "shell/options/OptionGlobals.h"
#include "shell/options/TColorBox.h"
#include "shell/options/TFontSampleLabel.h"
#include "subtitle_views/TFmLbSubt_Setup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Keeps the rows in list order, duplicates included, so comparing the result also checks order and
// count. An empty list gives an empty result.
QStringList texts(const QListWidget *list) {
  QStringList all;
  for (int i = 0; i < list->count(); ++i) all.append(list->item(i)->text());
  return all;
}

// Finds a node by the number stored under Qt::UserRole in its first column. A node without such
// data would read as 0, so a search for 0 comes back empty only if each node carries a number of
// its own.
QTreeWidgetItem *node(QTreeWidget *tree, int image) {
  // The iterator also walks into child nodes, so pages nested under a group are found.
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == image) return *it;
  return nullptr;
}

// No settings are written beforehand, so these are the values a new learner meets.
TEST(TFmOptions, AFirstStartShowsTheDesignDefaults) {
  OptionsRig rig;
  auto options = rig.Create();
  EXPECT_EQ(options->objectName(), "TFmOptions");
  EXPECT_EQ(options->PgCtrl1->currentWidget(), options->TabGeneral);
  EXPECT_EQ(options->LbMainCaption->text(), "一般");
  EXPECT_EQ(options->spinPrevNextT_main->value(), 7);
  // No box has been touched yet, so these two show that Create() itself hands the times to the
  // player.
  EXPECT_EQ(rig.player->Repeat().RewindMs, 500);
  EXPECT_EQ(rig.player->SeekSettleMs(), 200);
  // One row can hold several extensions joined by semicolons, such as ".rmvb;.rm". VideoExts()
  // splits them, which is why 15 rows give 33 entries.
  EXPECT_EQ(options->lbVideoExt->count(), 15);
  EXPECT_EQ(options->VideoExts().size(), 33);
  for (const TMediaExt &ext : options->VideoExts()) EXPECT_EQ(ext.Checked, 0);
  EXPECT_EQ(options->spinSpace_second_Subtitle->value(), 10);
  EXPECT_EQ(options->spinSpace_timetag_Subtitle->value(), 2);
  EXPECT_EQ(TagDecimalPlaces, 1);
  // The sample is cut to TagDecimalPlaces digits: one place gives 59.1 here, three places give
  // 59.123.
  EXPECT_EQ(options->LbLrcRtf_DecimalSample->text(), " [06:59.1] ");
  EXPECT_EQ(DefaultSaveName, "my name");
  // ProgramDir already ends with a slash, so the folder name is appended directly.
  EXPECT_EQ(texts(options->LbShPath), QStringList{ProgramDir + "Note/"});
  EXPECT_FALSE(
      QFileInfo::exists(ProgramDir + "Note"));  // listed, not made: a run writes no folder there
  EXPECT_TRUE(options->GetUserDictPath().isEmpty());
  EXPECT_TRUE(options->EdDictPath_UserAssign->isHidden());
  EXPECT_EQ(options->edsrtChi->text(), ".big5.srt");  // the stored default when missing
  EXPECT_EQ(TSubtitleSuffixLists::Shared().lbSrtEng, texts(options->lbSrtEng));
  EXPECT_FALSE(options->cbxDirectx->isChecked());
  EXPECT_FALSE(options->isVisible());
}

// The language has to be set before Create(), because the starting indents and font are picked by
// it: 7 and 1 here, against 10 and 2 for language 0.
TEST(TFmOptions, IndentsFollowTheInterfaceLanguage) {
  OptionsRig rig;
  rig.host.langId = 1;
  auto options = rig.Create();
  EXPECT_EQ(options->spinSpace_second_Subtitle->value(), 7);
  EXPECT_EQ(options->spinSpace_timetag_Subtitle->value(), 1);
  EXPECT_EQ(options->DefaultUiFontName(), "新宋体");
  EXPECT_EQ(options->LbNoteFontSample->Spec().charset, 134);
}

TEST(TFmOptions, TraditionalChineseFirstRunPutsTaiwanSuffixesFirstUntilStored) {
  OptionsRig rig;
  rig.host.langId = 2;
  rig.host.firstRun = true;
  {
    auto options = rig.Create();
    EXPECT_EQ(options->lbSrtChi->item(0)->text(), ".cht_ocr.srt");
    // Row 1 holds ".big5.srt"; moving it up swaps it with ".cht_ocr.srt", giving an order that
    // differs from the first-run one.
    options->lbSrtChi->setCurrentRow(1);
    options->btnUpSrtChi->click();  // ".big5.srt" first
    // OK stores the order before the block ends and destroys this window. The second window is
    // then made with firstRun still true, so it would put ".cht_ocr.srt" first again if the stored
    // order did not count.
    options->btnOk->click();
  }
  // A stored order wins, even when the window thinks it is a first run.
  auto again = rig.Create();
  EXPECT_EQ(again->lbSrtChi->item(0)->text(), ".big5.srt");
  EXPECT_EQ(TSubtitleSuffixLists::Shared().lbSrtChi.first(), ".big5.srt");
}

TEST(TFmOptions, SuffixListsAddOnlyWhatIsNew) {
  OptionsRig rig;
  auto options = rig.Create();
  const int before = options->lbSrtEng->count();
  // The text is trimmed and given its leading dot but keeps its capitals, becoming ".SRT". The
  // list does not grow, so an entry that differs only in case counts as already held.
  options->edsrtEng->setText("  SRT ");
  options->btnAddSrtEng->click();
  EXPECT_EQ(options->lbSrtEng->count(), before);
  EXPECT_EQ(options->edsrtEng->text(), ".SRT");
  options->edsrtChi->setText("tw.srt");
  options->btnAddSrtChi->click();
  // A new suffix becomes the current row, which is why the delete button below removes it without
  // a row being chosen first.
  EXPECT_EQ(options->lbSrtChi->currentItem()->text(), ".tw.srt");
  EXPECT_EQ(TSubtitleSuffixLists::Shared().lbSrtChi.last(), ".tw.srt");
  options->btndelSrtChi->click();
  EXPECT_FALSE(TSubtitleSuffixLists::Shared().lbSrtChi.contains(".tw.srt"));
  options->lbSrtEng->setCurrentRow(0);
  options->btnUpSrtEng->click();  // nothing at the top
  EXPECT_EQ(options->lbSrtEng->item(0)->text(), ".eng.srt");
  // A repeated suffix is passed over silently, unlike a repeated media extension, which brings up
  // a message.
  EXPECT_TRUE(rig.messages.shown().isEmpty());
}

TEST(TFmOptions, MediaExtensionsRefuseWhatTheListsHold) {
  OptionsRig rig;
  auto options = rig.Create();
  // The three forms are an extension as listed, one in capitals without its dot, and a whole
  // group. All must be recognised as present.
  for (const char *typed : {".mkv", "RM", ".rmvb;.rm"}) {
    SCOPED_TRACE(typed);
    options->edVideoExt->setText(typed);
    options->btnAddVedio->click();
    // The assertion ends the test here if no message came, because last() must not be called on an
    // empty list.
    ASSERT_FALSE(rig.messages.shown().isEmpty());
    EXPECT_EQ(rig.messages.shown().last().text, "already in the list!");
  }
  EXPECT_EQ(options->lbVideoExt->count(), 15);
  options->edAudioExt->setText("opus");
  options->btnAddAudio->click();
  EXPECT_EQ(options->lbAudioExt->currentItem()->text(), ".opus");
  // A new extension starts unchecked, so adding it does not yet claim the file type.
  EXPECT_EQ(options->AudioExts().last(), (TMediaExt{".opus", 0}));
  // ".opus" is the last audio extension, so its pattern is followed directly by the bar that
  // begins the next filter entry. The match depends on that order and on the blank after "*.mp3".
  EXPECT_TRUE(options->BuildMediaFilter().contains("*.opus|*.mp3 |*.Mp3"));

  options->ckbVideo_selAll->click();
  for (const TMediaExt &ext : options->VideoExts()) EXPECT_EQ(ext.Checked, 1);
  // Only this button applies the associations: the count is 1 although an extension was added and
  // all video rows were ticked before it.
  options->Btn_fileAssoci_refresh->click();
  EXPECT_EQ(rig.associations.calls, 1);
  EXPECT_EQ(rig.associations.video, options->VideoExts());
}

TEST(TFmOptions, TheDefaultNoteExtensionCannotBeDeleted) {
  OptionsRig rig;
  auto options = rig.Create();
  options->LbxNoteExt->setCurrentRow(0);
  options->btnDelNoteExt->click();
  ASSERT_EQ(rig.messages.shown().size(), 1);
  EXPECT_EQ(rig.messages.shown()[0].text,
            "  \".note.rtf\"  is default ext name and can not be delete.");
  EXPECT_EQ(options->LbxNoteExt->count(), 2);
  // Row 1 is the only other entry. Once it is gone the shared list holds just the default, without
  // OK having been pressed.
  options->LbxNoteExt->setCurrentRow(1);
  options->btnDelNoteExt->click();
  EXPECT_EQ(TSubtitleSuffixLists::Shared().LbxNoteExt, QStringList{".note.rtf"});
}

TEST(TFmOptions, FoldersAreCreatedAndListedOnce) {
  OptionsRig rig;
  auto options = rig.Create();
  // Neither "a" nor "b" exists in the fresh folder, so adding the path has to create both levels.
  const QString folder = rig.userDir.filePath("a/b");
  options->edDir_Note->setText("  " + folder + " ");
  options->btndirAdd_note->click();
  // The same text is added twice on purpose; the list must still hold the folder once, trimmed and
  // ending with a slash.
  options->btndirAdd_note->click();
  EXPECT_TRUE(QDir(folder).exists());
  EXPECT_EQ(texts(options->LbShPath), QStringList({ProgramDir + "Note/", folder + "/"}));
}

TEST(TFmOptions, TextOptionsAreCleaned) {
  OptionsRig rig;
  auto options = rig.Create();
  options->EdMyName->setText(" Ann: a?b/c\\d|e ");
  EXPECT_EQ(DefaultSaveName, "Ann abcde");
  EXPECT_EQ(options->EdMyName->text(), "Ann abcde");
  options->cbox_dictpath_useDefault->setChecked(false);
  EXPECT_FALSE(options->EdDictPath_UserAssign->isHidden());
  options->EdDictPath_UserAssign->setText("  /data/dict ");
  // The closing slash is added only to the returned path; the box keeps the trimmed text, so
  // typing is not disturbed by it.
  EXPECT_EQ(options->GetUserDictPath(), "/data/dict/");
  EXPECT_EQ(options->EdDictPath_UserAssign->text(), "/data/dict");
}

// The learner's own dictionary folder is offered in the home folder, where
// StarDict keeps a user's dictionaries, and is chosen with a Browse button.
TEST(TFmOptions, TheDictionaryFolderIsOfferedAtHomeAndChosenByBrowsing) {
  OptionsRig rig;
  auto options = rig.Create();
  EXPECT_EQ(options->EdDictPath_UserAssign->text(), QDir::homePath() + "/.stardict/dic/");
  auto *browse = options->findChild<QPushButton *>(QStringLiteral("btnDictPath_Browse"));
  ASSERT_NE(browse, nullptr);
  EXPECT_TRUE(browse->isHidden());  // the program's folder is used
  options->cbox_dictpath_useDefault->setChecked(false);
  EXPECT_FALSE(browse->isHidden());
  QTemporaryDir chosen;
  bool asked = false;
  // click() does not return until the file dialog closes, so the answer has to be queued
  // beforehand. The timer fires inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    // The cast gives null if the active modal window is something else or there is none; asked
    // then stays false and the test fails.
    if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
      asked = true;
      dialog->setDirectory(chosen.path());
      // accept() is protected in QFileDialog, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    }
  });
  browse->click();
  EXPECT_TRUE(asked);
  EXPECT_EQ(options->GetUserDictPath(), chosen.path() + "/");
}

// Subtitles in a code page not the system's come to learners of every UI.
TEST(TFmOptions, TheCodePageChoiceShowsWhateverTheSystem) {
  OptionsRig rig;
  CodePages::setChosenCodePage(12345);  // not offered: back to "none"
  auto options = rig.Create();
  EXPECT_FALSE(options->GpBx_engWin_SubtCP->isHidden());
  // The global itself is reset, not only the box, so an unknown page cannot stay in use behind an
  // entry that says "none".
  EXPECT_EQ(CodePages::chosenCodePage(), 0);
  EXPECT_EQ(options->Cbox_engWin_SubtCP->itemText(0), "none");
  const int big5 = options->Cbox_engWin_SubtCP->findText("950", Qt::MatchStartsWith);
  // findText() gives -1 when nothing matches, and index 0 is "none", so only an index above 0
  // means the page is offered.
  ASSERT_GT(big5, 0);
  options->Cbox_engWin_SubtCP->setCurrentIndex(big5);
  EXPECT_EQ(CodePages::chosenCodePage(), 950);
  EXPECT_EQ(rig.note.codePage, 950);
  // One choice saves once. The correction made while the window was created did not save, or the
  // count would be 2.
  EXPECT_EQ(rig.host.variableSaves, 1);
  ASSERT_EQ(rig.messages.shown().size(), 1);
  EXPECT_EQ(rig.messages.shown()[0].text, "You should reload media file right now! ");
}

// Every code page a subtitle's text can be detected in can also be chosen.
TEST(TFmOptions, TheCodePageBoxOffersEveryDetectablePage) {
  OptionsRig rig;
  auto options = rig.Create();
  // The blank after the number ends it, so a short page number is not satisfied by an entry that
  // merely begins with the same digits. Index 0 is left out because it holds "none".
  for (const int page : CodePageDetector::detectableCodePages())
    EXPECT_GT(
        options->Cbox_engWin_SubtCP->findText(QString::number(page) + ' ', Qt::MatchStartsWith), 0)
        << page;
}

// "none" and the default save name show in the UI language. The default is
// kept as "my name", as files from every language hold it, so it follows a
// change of language; a name the learner typed stays as typed.
TEST(TFmOptions, NoneAndTheDefaultSaveNameAreInTheUiLanguage) {
  // The rows must stay in the order of langId, because they are also looked up below as
  // rows[rig.host.langId].
  const struct {
    int langId;
    const char *none;
    const char *defaultName;
  } rows[] = {{0, "none", "my name"}, {1, "无", "我的名字"}, {2, "無", "我的名字"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.langId);
    OptionsRig rig;
    rig.UseShippedLanguageFiles();
    // The file holds the neutral "my name" in each round, so a translated name in the box must
    // come from the language and not from storage.
    rig.WriteUnicode(SetsUniFmOptsIniFile, "[TFmOptions]\r\nedmyname_text=my name\r\n");
    rig.host.langId = row.langId;
    auto options = rig.Create();
    EXPECT_EQ(options->Cbox_engWin_SubtCP->itemText(0), QString::fromUtf8(row.none));
    EXPECT_EQ(options->EdMyName->text(), QString::fromUtf8(row.defaultName));
    EXPECT_EQ(DefaultSaveName, QString::fromUtf8(row.defaultName));
    options->btnOk->click();
    // The box may show a translated default, yet OK writes the neutral text back. Storing what is
    // shown would freeze the name in one language.
    EXPECT_TRUE(rig.UnicodeText(SetsUniFmOptsIniFile).contains("edmyname_text=my name\r\n"));

    // Steps through 0 to 1, 1 to 2 and 2 to 0. The default name is the same text for 1 and 2, so
    // in that round only "none" shows the change.
    rig.host.langId = (row.langId + 1) % 3;  // the learner switches the language
    // OK has hidden the window; showing it again takes up the new language without a new window
    // being made.
    options->show();
    EXPECT_EQ(options->EdMyName->text(), QString::fromUtf8(rows[rig.host.langId].defaultName));
    EXPECT_EQ(options->Cbox_engWin_SubtCP->itemText(0),
              QString::fromUtf8(rows[rig.host.langId].none));
    options->EdMyName->setText(QString::fromUtf8("小明"));
    options->btnOk->click();
    EXPECT_TRUE(rig.UnicodeText(SetsUniFmOptsIniFile)
                    .contains(QString::fromUtf8("edmyname_text=小明\r\n")));
  }
}

TEST(TFmOptions, TheTreeShowsPagesAndTitles) {
  OptionsRig rig;
  auto options = rig.Create();
  // Selection works both ways: choosing a node turns the page and sets the caption, and
  // SelectPageOfSheet() below must move the tree's current node along with the page.
  options->tvw1->setCurrentItem(node(options->tvw1, 20));
  EXPECT_EQ(options->PgCtrl1->currentWidget(), options->TabSrtBarFont);
  EXPECT_EQ(options->LbMainCaption->text(), "字型 ： 字幕");
  options->SelectPageOfSheet(options->TabFont_SrtVwr);
  EXPECT_EQ(options->tvw1->currentItem(), node(options->tvw1, 24));
  EXPECT_EQ(options->PgCtrl1->currentWidget(), options->TabFont_SrtVwr);
  EXPECT_FALSE(node(options->tvw1, 0));  // the test page has no node
}

TEST(TFmOptions, PlayerTimesFollowTheBoxes) {
  OptionsRig rig;
  auto options = rig.Create();
  // The boxes count in seconds and the player in milliseconds, so 1.25 becomes 1250 and 0.33
  // becomes 330.
  options->spin_AfterPause_play_rewndSeconds->setValue(1.25);
  EXPECT_EQ(rig.player->Repeat().RewindMs, 1250);
  options->spin_Mp_clipSet_BufferTime->setValue(0.33);
  EXPECT_EQ(rig.player->SeekSettleMs(), 330);
  // Clearing the check box gives a settle time of 0 whatever the number box holds; its 0.33 is
  // still there.
  options->cbox_Mp_clipSet_BufferTime->setChecked(false);
  EXPECT_EQ(rig.player->SeekSettleMs(), 0);
}

TEST(TFmOptions, CheckBoxesDriveTheMainWindowActions) {
  OptionsRig rig;
  // This check box means the opposite of the host's flag: captions false shows it checked, and
  // clearing it turns the captions on.
  rig.host.captions = false;
  rig.host.rmEngine = true;
  auto options = rig.Create();
  EXPECT_TRUE(options->Ckb_ActLoutO_opt_showFmCaption->isChecked());
  EXPECT_TRUE(options->Ckb_Act_UseRmEngine->isChecked());
  options->Ckb_ActLoutO_opt_showFmCaption->setChecked(false);
  EXPECT_TRUE(rig.host.captions);
  options->Ckb_Act_UseRmEngine->setChecked(false);
  EXPECT_FALSE(rig.host.rmEngine);
  // The fake starts with spellLive false, so the true seen next must have been handed over by this
  // call. Later changes of the box go to the host at once.
  options->ApplySpellSettings();
  EXPECT_TRUE(rig.host.spellLive);
  options->cBx_spellLive->setChecked(false);
  EXPECT_FALSE(rig.host.spellLive);
  options->btnSpellCheckSetup->click();
  EXPECT_EQ(rig.host.spellSetups, 1);
}

TEST(TFmOptions, FontsAndIndentsReachTheNoteWindowAtOnce) {
  OptionsRig rig;
  auto options = rig.Create();
  // The fake starts at -1, so a 2 here means Create() has already sent the indents.
  EXPECT_EQ(rig.note.spacing, 2);
  // Only a lower bound is asked for here. An exact indent is expected further down, once
  // Ckbx_Ident_note is cleared and the number box decides.
  EXPECT_GT(rig.note.indent, 1);
  // This is the font dialog's answer for each font button clicked from here on, until it is
  // emptied below.
  rig.nextFont = {1, 0x0000FF, 0, 30, 0, "DejaVu Sans"};
  options->btnNoteFontset->click();
  EXPECT_EQ(rig.note.noteFont.size, 30);
  EXPECT_EQ(options->LbNoteFontSample->Spec().size, 30);
  // The dictation pane takes only the font of its own mode.
  options->btnDctaFontset_paraClick();
  // The fake reports that it is not in paragraph mode, so the paragraph font is kept back. The tag
  // font below does arrive, because that call names the mode it belongs to.
  EXPECT_TRUE(rig.note.dictationFont.name.isEmpty());
  options->btnDctaFontset_TimeTag_ParaClick();
  EXPECT_EQ(rig.note.paraTagFont.color, 0x0000FFu);

  options->Ckbx_Ident_note->setChecked(false);
  EXPECT_FALSE(options->spinSpace_second_Subtitle->isHidden());
  options->spinSpace_second_Subtitle->setValue(12);
  EXPECT_EQ(rig.note.indent, 12);
  EXPECT_EQ(rig.note.spacing, options->spinSpace_timetag_Subtitle->value());

  FakeViewer viewer;
  rig.host.viewer = &viewer;
  options->btnSrtVwrFontset->click();
  EXPECT_EQ(viewer.text.size, 30);
  EXPECT_EQ(viewer.spacing, 1);
  // The spec is copied before the cancelled dialog, to have something to compare with afterwards.
  const TFontSpec tag = options->LbSrtVwrFontSample_TimeTag->Spec();
  rig.nextFont = {};
  // Setting the fake back to -1 makes even a repeated push of the same spacing visible.
  viewer.spacing = -1;
  options->btnSrtVwrFontset_TimeTag->click();  // cancelled: nothing changes
  EXPECT_EQ(options->LbSrtVwrFontSample_TimeTag->Spec().size, tag.size);
  EXPECT_EQ(viewer.spacing, -1);
  // viewer is declared after rig and options and so is destroyed before them. Clearing the pointer
  // keeps the window from reaching a dead object while it closes.
  rig.host.viewer = nullptr;
}

TEST(TFmOptions, MarkColoursRedrawTheNotesOnlyWhereTheyShow) {
  OptionsRig rig;
  auto options = rig.Create();
  options->clcbSkip[1]->SetSelected(0x00FF00);
  options->clcbSkip0Change();
  EXPECT_EQ(options->LbSkipSample[1]->palette().color(QPalette::WindowText), QColor(0, 255, 0));
  // The sample label has changed, but the host is not maximised, so the notes are left alone.
  EXPECT_EQ(rig.note.markRedraws, 0);
  rig.host.maximised = true;
  options->clcbSkip0Change();
  // Exactly one redraw: the earlier change made while the notes were not showing is not caught up
  // separately.
  EXPECT_EQ(rig.note.markRedraws, 1);

  // The reference reads the live controls: the precision chosen after it was taken is returned by
  // the same object.
  const ILinkNoteOptions &link = options->LinkNote;
  EXPECT_EQ(link.MarkColor(1), 0x00FF00u);
  EXPECT_EQ(link.DictationBackColor(), qint64(options->clBx_Dcta_Line->Selected()));
  options->rdo_LrcRtf_DecimalPt3->setChecked(true);
  EXPECT_EQ(link.TagPrecision(), 3);
  EXPECT_EQ(options->LbLrcRtf_DecimalSample->text(), " [06:59.123] ");
}

// A colour box made under one UI language names its colours in the language
// the learner switches to, and keeps its choice and the entry of a colour
// outside the list.
TEST(TFmOptions, ColourBoxesNameTheirColoursInTheNewLanguage) {
  const struct {
    int langId;
    const char *red;
    const char *custom;
  } rows[] = {{0, "Red", "Custom..."}, {1, "红色", "自定义..."}, {2, "紅色", "自訂..."}};
  OptionsRig rig;
  rig.UseShippedLanguageFiles();
  for (const auto &made : rows) {
    rig.host.langId = made.langId;
    TColorBox box;
    // An unlisted colour gets an entry just before the closing "Custom..." one, which is why it is
    // looked for at count() - 2 below.
    box.SetSelected(0x123456);  // not listed: an entry of its own
    const QString ownEntry = box.currentText();
    // Red is the lowest byte in these colour numbers, so 0x0000FF is red and 0xFF0000 would be
    // blue.
    box.SetSelected(0x0000FF);
    for (const auto &row : rows) {
      SCOPED_TRACE(
          QStringLiteral("made in %1, now %2").arg(made.langId).arg(row.langId).toStdString());
      rig.host.langId = row.langId;
      // The language id is changed before the event goes out, because the box renames its entries
      // while handling it. sendEvent() delivers at once, so the names can be checked right after.
      QEvent change(QEvent::LanguageChange);
      QApplication::sendEvent(&box, &change);
      EXPECT_EQ(box.currentText(), QString::fromUtf8(row.red));
      EXPECT_EQ(box.itemText(box.count() - 1), QString::fromUtf8(row.custom));
      EXPECT_EQ(box.Selected(), 0x0000FFu);
      EXPECT_EQ(box.itemText(box.count() - 2), ownEntry);
      EXPECT_EQ(box.itemData(box.count() - 2).toUInt(), 0x123456u);
    }
  }
}
TEST(TFmOptions, TheSubtitleFontDialogChangesTheSampleOnlyOnOk) {
  OptionsRig rig;
  auto options = rig.Create();
  const int size = options->lbEffect_non->font().pointSize();
  // This runs in place of the dialog's own loop, and its return value is the dialog's result: 2
  // leaves the samples alone, 1 applies the changes.
  rig.modal = [](QDialog &dialog) {
    // The cast is unchecked, so the handler may only be in place when the subtitle font dialog is
    // the one opened.
    auto &setup = static_cast<TFmLbSubt_Setup &>(dialog);
    QFont f = setup.MyAA->font();
    f.setPointSize(40);
    setup.MyAA->SetTextFont({f, kClWhite});
    setup.RdoUseAANo->setChecked(true);
    return 2;
  };
  options->btnFont_Non->click();
  EXPECT_EQ(options->lbEffect_non->font().pointSize(), size);
  EXPECT_TRUE(rig.host.useAA);

  // The first handler is copied into the new one before rig.modal is overwritten. Captured by
  // reference, the new handler would call itself without end.
  rig.modal = [m = rig.modal](QDialog &dialog) {
    m(dialog);
    return 1;
  };
  options->btnFont_Non->click();
  EXPECT_EQ(options->lbEffect_non->font().pointSize(), 40);
  EXPECT_EQ(options->Lbfont_non->font().pointSize(), 40);
  EXPECT_FALSE(rig.host.useAA);
  // With smoothed text switched off the smoothed sample is hidden, though it has taken the new
  // size as well as the plain label.
  EXPECT_TRUE(options->lbEffect_non->isHidden());
  // The full-screen sample must not follow. The comparison relies on both samples starting at the
  // same size.
  EXPECT_EQ(options->lbEffect_Fsn->font().pointSize(), size);
}

// The font window shows the subtitle bar's own colours, and a change of size
// alone leaves them as they were, whatever panel the bar's label sits in.
TEST(TFmOptions, AFontSizeChangeKeepsTheSubtitleBarsColours) {
  OptionsRig rig;
  TFmSrtBar bar(*rig.player);
  rig.srtBar = &bar;
  auto options = rig.Create();
  // Forwards the bar's font requests to the real window, so both work on the same samples and the
  // same dialog. Saving is left empty because nothing here depends on stored options.
  struct Fonts : ISrtBarFonts {
    TFmOptions &options;
    explicit Fonts(TFmOptions &o) : options(o) {}
    TSnvAATntLabel *SampleLabel(bool full) override { return options.SampleLabel(full); }
    const TAAEffect &SampleEffect(bool full) override { return options.SampleEffect(full); }
    void EditSubtitleFont(bool full) override { options.EditSubtitleFont(full); }
    void SaveOptions() override {}
  } fonts(*options);
  bar.SetFonts(&fonts);
  QWidget panel;  // the main window's dark panel, whose text is white
  QPalette dark = panel.palette();
  dark.setColor(QPalette::Window, Qt::darkCyan);
  dark.setColor(QPalette::WindowText, Qt::white);
  panel.setPalette(dark);
  // The label now inherits white text from its parent, so a label without a colour of its own
  // would give itself away in shown().
  bar.Agent().Reparent(&panel, 0, 0);
  bar.iniAfterallFmCreate();
  // Pairs the plain label's colour with the smoothed text's colour, both as QRgb so that they can
  // be compared directly.
  auto shown = [&bar] {
    return std::make_pair(bar.LbEng->palette().color(QPalette::WindowText).rgb(),
                          ColorToQRgb(bar.AAEng->FontColor()));
  };
  const auto before = shown();
  EXPECT_EQ(before.first, before.second);
  QRgb previewed = 0;
  int size = 0;
  // Both passes share this handler. Each adds 6 to the size the dialog opens with, so there is a
  // real change each time, and hands back the colour it was given.
  rig.modal = [&](QDialog &dialog) {
    auto &setup = static_cast<TFmLbSubt_Setup &>(dialog);
    previewed = ColorToQRgb(setup.MyAA->FontColor());
    QFont f = setup.MyAA->font();
    size = f.pointSize() + 6;
    f.setPointSize(size);
    setup.MyAA->SetTextFont({f, setup.MyAA->FontColor()});
    return 1;
  };
  for (bool aa : {false, true}) {
    SCOPED_TRACE(aa ? "smoothed text" : "plain label");
    rig.host.useAA = aa;
    options->btnFont_Non->click();
    EXPECT_EQ(previewed, before.first);
    EXPECT_EQ(bar.LbEng->font().pointSize(), size);
    EXPECT_EQ(shown(), before);
  }
}

// What the learner set survives a new start byte for byte.
TEST(TFmOptions, OptionsRoundTripThroughANewWindow) {
  OptionsRig rig;
  QByteArray ansi, uni;
  {
    auto options = rig.Create();
    options->lbVideoExt->item(3)->setCheckState(Qt::Checked);
    options->lbAudioExt->setCurrentRow(0);
    options->btnDelAudio->click();
    options->clBx_rhNote->SetSelected(0x80000005);  // a system colour
    options->clcbSkip[5]->SetSelected(0x123456);
    options->spinPrevJumpGap->setValue(2.25);
    options->spinShowTime_Prolong->setValue(9);
    options->ckb_dec_noBuildInFt->setChecked(true);
    options->rdo_LrcRtf_DecimalPt2->setChecked(true);
    rig.nextFont = {134, 0x80000008, 0, 13, 3, QStringLiteral("新宋体")};
    options->btnDctaFontset_lineClick();
    options->EdMyName->setText("小明");
    options->edDir_Note->setText(rig.userDir.filePath("my notes"));
    options->btndirAdd_note->click();
    // Every start puts the program's note folder into the folder box.
    options->edDir_Note->setText(ProgramDir + "Note/");
    options->btnOk->click();
    EXPECT_FALSE(options->isVisible());
    // The bytes are read after OK has stored the values and while this window still exists; they
    // are the reference for the second save.
    ansi = rig.Bytes(SetsFmOptsIniFile);
    uni = rig.Bytes(SetsUniFmOptsIniFile);
  }
  // Colours are written as signed 32-bit numbers: 0x80000008 becomes -2147483640. Around it stand
  // the charset 134, the size 13 and the style 3.
  EXPECT_TRUE(ansi.contains("LbDctaFontSP_font_Line]\r\nSlFont=134!-2147483640!0!13!3!"));
  auto again = rig.Create();
  EXPECT_EQ(again->lbVideoExt->item(3)->checkState(), Qt::Checked);
  EXPECT_EQ(again->AudioExts().first().Ext, ".wav");
  EXPECT_EQ(again->clBx_rhNote->Selected(), 0x80000005u);
  EXPECT_EQ(again->clcbSkip[5]->Selected(), 0x123456u);
  // The file keeps two decimals for such values, so 2.25 comes back exactly.
  EXPECT_EQ(again->spinPrevJumpGap->value(), 2.25);
  EXPECT_TRUE(again->ckb_dec_noBuildInFt->isChecked());
  EXPECT_TRUE(again->rdo_LrcRtf_DecimalPt2->isChecked());
  EXPECT_EQ(again->LbDctaFontSample_line->Spec().name, "新宋体");
  EXPECT_EQ(again->EdMyName->text(), "小明");
  EXPECT_EQ(rig.note.background, 0x80000005u);
  ASSERT_EQ(again->LbShPath->count(), 2);
  EXPECT_TRUE(again->LbShPath->item(1)->text().endsWith("my notes/"));
  again->btnOk->click();
  // Saving without a change must give the same bytes, which catches values that drift or lists
  // that change order on each start.
  EXPECT_EQ(rig.Bytes(SetsFmOptsIniFile), ansi);
  EXPECT_EQ(rig.Bytes(SetsUniFmOptsIniFile), uni);
}

TEST(TFmOptions, ShowingRereadsAndClosingWrites) {
  OptionsRig rig;
  auto options = rig.Create();
  options->spinPrevNextT_main->setValue(12);
  ASSERT_TRUE(options->close());
  EXPECT_TRUE(rig.Bytes(SetsFmOptsIniFile).contains("sl_misc=1.50!12.00!"));
  // Replaces the stored file behind the closed window. The next show() must take 20 from it, not
  // the 12 still in the box.
  rig.WriteRaw(SetsFmOptsIniFile, "[FmOpt_misc]\r\nsl_misc=1.5!20\r\n");
  options->show();
  EXPECT_EQ(options->spinPrevNextT_main->value(), 20);
  options->spinPrevNextT_main->setValue(25);  // not stored yet
  // Qt hides a window when its flags change, so it has to be shown again. If that counted as an
  // ordinary show, the stored 20 would replace the 25.
  options->SetStayOnTop(true);
  EXPECT_TRUE(options->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(options->isVisible());
  EXPECT_EQ(options->spinPrevNextT_main->value(), 25);
  options->hide();
}

TEST(TFmOptions, DamagedFilesStillGiveAWindow) {
  OptionsRig rig;
  // Each section is broken in its own way: an open quote, stray check marks, empty items, numbers
  // too large or not numbers at all, and a negative width.
  rig.WriteRaw(SetsFmOptsIniFile,
               "[FmOpt_LbVideoExt]\r\nLbItems=\".avi!\"\"x\r\nLbItems_cked=1x1\r\n"
               "[lbsrtEng]\r\nLbItems=!!!\r\n"
               "[FmOpt]\r\nSlclcbSkip=999999999999999999999!-1\r\n"
               "[FmOpt_misc]\r\nsl_misc=1e400!-5!nan!!!!!!!!!!!!99\r\n"
               "[lbEffect_non]\r\nslTAAEffect=\"\r\n"
               "[lbnoteFontSP_font]\r\nSlFont=x!y\r\n"
               "[TFmOptions]\r\nform_width=-40\r\n");
  // The length is given because the text contains a zero byte. The file is just the UTF-16 mark
  // and an opening bracket.
  rig.WriteRaw(SetsUniFmOptsIniFile, QByteArray("\xFF\xFE[\0", 4));
  auto options = rig.Create();
  ASSERT_TRUE(options);
  // Inside quotes the delimiter is ordinary text and a doubled quote stands for one, so the item
  // reads .avi!"x even though its closing quote is missing.
  EXPECT_EQ(options->lbVideoExt->item(0)->text(), ".avi!\"x");
  EXPECT_EQ(options->lbVideoExt->item(0)->checkState(), Qt::Checked);
  // 1e400 does not fit a double, so the box keeps its starting 1.5.
  EXPECT_EQ(options->spinPrevJumpGap->value(), 1.5);
  EXPECT_EQ(options->spinPrevNextT_main->value(), 3);  // clamped to the box's range
  // -1 is a valid signed colour and becomes 0xFFFFFFFF. The oversized first number is refused, so
  // that box keeps red.
  EXPECT_EQ(options->clcbSkip[1]->Selected(), 0xFFFFFFFFu);
  EXPECT_EQ(options->clcbSkip[0]->Selected(), 0x0000FFu);
  EXPECT_TRUE(options->rdo_LrcRtf_DecimalPt1->isChecked());
  EXPECT_GT(options->width(), 0);
  // Nothing is compared afterwards; saving from a window filled by damaged files just has to get
  // through.
  options->btnOk->click();
}

}  // namespace
