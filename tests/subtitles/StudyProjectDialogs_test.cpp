/*
 * Checks the dialog that chooses a project's subtitles and the window that chooses its folder and
 * layout. Both reach the rest of the program through registered services, so small fakes register
 * themselves when built and put the previous service back when destroyed. Message boxes and the
 * folder chooser are scripted, so no test waits for a user. The subtitle tests put real files in a
 * temporary folder, because the dialog lists them and waits for a new one to appear.
 */
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "subtitles/IStudyLayoutWindow.h"
#include "subtitles/ISubtitleManager.h"
#include "subtitles/TFmMFPrj_subT.h"
#include "subtitles/TFmSvMFPrj.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/ScriptedMessageBox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Registers itself for its lifetime and restores the earlier manager, so one test's fake does not
// reach the next.
struct FakeManager : ISubtitleManager {
  FakeManager() { previous = SetSubtitleManager(this); }
  ~FakeManager() override { SetSubtitleManager(previous); }
  void HookHandle(TSrtHandle_base *) override {}
  SubtitleSaveResult SaveHandle(TSrtHandle_base *, bool, QString *) override {
    return SubtitleSaveResult::Saved;
  }
  // Returns the new file's name, or an empty string when writing fails. With writeFile off it
  // returns the name without writing, which stands for a file that is promised but never appears.
  QString SaveTimesAs(TSrtHandle_base *reference) override {
    if (writeFile && !reference->SaveTimesOnlyAs(newName)) return {};
    return newName;
  }
  quint16 CodePageChoice() override { return 0; }
  ISubtitleManager *previous;
  QString newName;
  bool writeFile = true;
};

struct FakeMedia : ICurrentMedia {
  FakeMedia() { previous = SetCurrentMedia(this); }
  ~FakeMedia() override { SetCurrentMedia(previous); }
  QString CurrentMediaFile() override { return media; }
  QString CurrentProjectDir() override { return {}; }
  bool MediaHasVideo() override { return false; }
  ICurrentMedia *previous;
  QString media;
};

// The dialog is declared last, so the pool and the fakes exist before it is built and outlive it.
class SubtitleSetDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // All three files hold the same SRT text, the .lrc one included; the tests using it only need
    // it to be listed.
    for (const char *name : {"film.en.srt", "film.cn.srt", "film.lrc"}) {
      QFile f(dir.filePath(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(
          "1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n2\r\n00:00:03,000 --> "
          "00:00:04,000\r\ny\r\n\r\n");
    }
    // Only the path is needed; no media file is created.
    media.media = dir.filePath("film.avi");
    ASSERT_TRUE(pool.LoadMain(dir.filePath("film.en.srt"), false, false));
    ASSERT_TRUE(pool.LoadAux1(dir.filePath("film.cn.srt")));
    manager.newName = dir.filePath("film.new.srt");
    // The dialog was built before the files and the pool's choices existed, so its lists are
    // filled here, after both.
    dialog.LoadSubtitleList();
  }

  QTemporaryDir dir;
  TsrtH_Pool pool;
  FakeManager manager;
  FakeMedia media;
  ScriptedMessageBox messages;
  TFmMFPrj_subT dialog;
};

TEST_F(SubtitleSetDialogTest, ShowsThePoolsChoices) {
  EXPECT_EQ(dialog.GetMainSubT(), dir.filePath("film.en.srt"));
  EXPECT_EQ(dialog.GetAux1(), dir.filePath("film.cn.srt"));
  EXPECT_EQ(dialog.GetAux2(), "");
  EXPECT_EQ(dialog.cbox_Aux2->currentText(), "(none)");
  // The subtitle whose times a new one takes starts out the same as the main one.
  EXPECT_EQ(dialog.cbox_New->currentIndex(), dialog.cbox_M->currentIndex());
  EXPECT_TRUE(dialog.btn_createNew->isEnabled());
  // No selection and the "(none)" entry at index 0, used below, both read as an empty path.
  dialog.cbox_M->setCurrentIndex(-1);
  EXPECT_EQ(dialog.GetMainSubT(), "");
  dialog.cbox_Aux1->setCurrentIndex(0);
  EXPECT_EQ(dialog.GetAux1(), "");
}

TEST_F(SubtitleSetDialogTest, NewSubtitleBecomesMainAndKeepsAuxiliaryChoices) {
  // The lists show a name without the part it shares with the media file: "film.lrc" appears as
  // ".lrc" and "film.en.srt" as ".en.srt".
  dialog.cbox_Aux2->setCurrentText(".lrc");
  dialog.btn_createNew->click();
  EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.tabNew);
  EXPECT_TRUE(dialog.btn_exit->isHidden());
  // Called directly rather than clicked, because its result tells whether the new file was found.
  ASSERT_TRUE(dialog.btn_AddnewOkClick());
  EXPECT_EQ(dialog.GetMainSubT(), dir.filePath("film.new.srt"));
  // The lists are filled again to include the new file, and the auxiliary choices must survive
  // that.
  EXPECT_EQ(dialog.GetAux1(), dir.filePath("film.cn.srt"));
  EXPECT_EQ(dialog.GetAux2(), dir.filePath("film.lrc"));
  EXPECT_EQ(dialog.cbox_New->currentText(), ".en.srt");
  EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.tabSelect);
  EXPECT_FALSE(dialog.btn_exit->isHidden());
  // Loads the new file through the pool to prove that it was really written: two rows, the second
  // still at 3000, as in the subtitle it was made from.
  TsrtH_Pool::LoadHandle(dialog.GetMainSubT(), pool.Aux2);
  ASSERT_TRUE(pool.Aux2);
  EXPECT_EQ(pool.Aux2->GetCount(), 2);
  EXPECT_EQ(pool.Aux2->GetStart(1), 3000);
}

TEST_F(SubtitleSetDialogTest, FileThatNeverAppearsEndsTheWait) {
  manager.writeFile = false;
  // Shortens the wait, which would otherwise run to its normal limit before the call gives up.
  dialog.FileWaitLimitMs = 300;
  dialog.btn_createNew->click();
  EXPECT_FALSE(dialog.btn_AddnewOkClick());
  // After a failure the page for the new subtitle stays open and the main choice is unchanged.
  EXPECT_EQ(dialog.PageControl->currentWidget(), dialog.tabNew);
  ASSERT_EQ(messages.shown().size(), 1);
  EXPECT_TRUE(messages.shown()[0].text.contains("film.new.srt"));
  EXPECT_EQ(dialog.GetMainSubT(), dir.filePath("film.en.srt"));
}

class ProjectWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkpath("media");
    project.Record.MediaFile = dir.filePath("media/film.avi");
    // The chooser is static and this one captures the fixture, so TearDown must remove it before
    // the fixture is gone. It records the folder it was opened at and hands out the scripted
    // answers in turn; an empty string, given once they run out, means cancelled.
    TFmSvMFPrj::SetFolderChooser([this](QWidget *, const QString &start) {
      starts.append(start);
      return answers.isEmpty() ? QString() : answers.takeFirst();
    });
  }
  void TearDown() override { TFmSvMFPrj::SetFolderChooser(nullptr); }

  QTemporaryDir dir;
  TMFOptsHandle_base project;
  QStringList answers;
  QStringList starts;
  ScriptedMessageBox messages;
};

TEST_F(ProjectWindowTest, ChoosesProjectFolder) {
  const QString media = dir.filePath("media/");
  const QString other = dir.path() + "/";
  // The field gets a closing slash even if the answer has none. Choosing the media file's own
  // folder leaves the field empty, whatever the case of its letters. The upper-case path need not
  // exist on disk, so that case runs without the check for writing.
  const struct {
    const char *name;
    QStringList answers;
    bool askWritable;
    bool chosen;
    QString field;
    int refusals;
  } cases[] = {
      {"other folder", {dir.path()}, true, true, other, 0},
      {"media folder means empty", {media}, true, true, "", 0},
      {"media folder in other case", {media.toUpper()}, false, true, "", 0},
      {"unwritable refused until a writable one", {"/proc/", other}, true, true, other, 1},
      {"cancelled", {}, true, false, "/kept/", 0},
      {"unwritable then cancelled", {"/proc/"}, true, false, "/kept/", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The message box is shared by all cases, so refusals are counted from here.
    const qsizetype shownBefore = messages.shown().size();
    TFmSvMFPrj window(project);
    window.Prepare();
    window.Ed_PrjPath->setText("/kept/");
    answers = c.answers;
    EXPECT_EQ(window.ChooseFolder(c.askWritable, false), c.chosen);
    EXPECT_EQ(window.Ed_PrjPath->text(), c.field);
    EXPECT_EQ(messages.shown().size() - shownBefore, c.refusals);
    // The chooser opens at the folder in the field, also when it comes back after a refusal.
    EXPECT_EQ(starts.last(), "/kept/");
  }
}

TEST_F(ProjectWindowTest, ClosingStoresTheFieldUntrimmed) {
  TFmSvMFPrj window(project);
  window.Prepare();
  EXPECT_TRUE(window.btnPrjPath_openFolder->isHidden());
  window.Ed_PrjPath->setText(" /x/ ");
  EXPECT_FALSE(window.btnPrjPath_openFolder->isHidden());
  // Closing stores the text with its spaces; they are cut off only when Prepare reads it back, as
  // the last check shows.
  window.done(0);
  EXPECT_EQ(project.Record.ProjectDir, " /x/ ");
  window.Prepare();
  EXPECT_EQ(window.Ed_PrjPath->text(), "/x/");
}

// No click is made: the call itself uses up the one scripted answer. The project has no folder
// yet, so the chooser starts in the media file's folder.
TEST_F(ProjectWindowTest, FolderDialogOpensByItselfAndGivesTheFolder) {
  answers = {dir.path()};
  EXPECT_EQ(ShowPrjFolderDlg(project), dir.path() + "/");
  EXPECT_EQ(project.Record.ProjectDir, dir.path() + "/");
  EXPECT_EQ(starts, QStringList{dir.filePath("media/")});
}

// The main window as the project window sees it: action captions in the
// current language, and a translator that gives every control a text of its own.
struct TranslatedMainWindow : IStudyLayoutWindow, IUiLanguage {
  TranslatedMainWindow() {
    previousWindow = SetStudyLayoutWindow(this);
    previousLanguage = SetUiLanguage(this);
  }
  ~TranslatedMainWindow() override {
    SetStudyLayoutWindow(previousWindow);
    SetUiLanguage(previousLanguage);
  }
  QString NoteFile() override { return {}; }
  // The layout reported as current; the window must show it as its checked button.
  QString CurrentLayoutAction() override { return "ActLout_Note"; }
  std::array<qint32, 6> PaneSizes() override { return {}; }
  void SetPaneSizes(const std::array<qint32, 6> &) override {}
  bool ActionChecked(const QString &) override { return false; }
  void SetActionChecked(const QString &, bool) override {}
  void ExecuteAction(const QString &) override {}
  // An action without a caption gives an empty string, which is how the window learns that the
  // main window lacks it.
  QString ActionCaption(const QString &action) override { return captions.value(action); }
  bool ActionVisible(const QString &) override { return true; }
  qint32 BottomPanelHeight() override { return 0; }
  void SetBottomPanelHeight(qint32) override {}
  void RunLayoutAction(const QString &action) override { ran.append(action); }
  void RefreshSlotWindows() override {}
  QString CurrentDiscId() override { return {}; }
  int UiLangId() override { return kUiLangChs; }
  // Overwrites the text of all radio buttons, the layout buttons included, so the action captions
  // must be applied after it to be seen.
  void ApplyLangToForm(QWidget *form) override {
    form->setWindowTitle("translated title");
    for (auto *button : form->findChildren<QRadioButton *>())
      button->setText("file " + button->objectName());
  }

  IStudyLayoutWindow *previousWindow;
  IUiLanguage *previousLanguage;
  QHash<QString, QString> captions;
  QStringList ran;
};

TEST(ProjectWindowLanguage, LayoutButtonsShowTheMainWindowsActionCaptions) {
  TranslatedMainWindow main;
  for (const QString &action : TFmSvMFPrj::kLayoutActions)
    main.captions.insert(action, QString::fromUtf8("版面 ") + action);
  // Leaves one action without a caption, to test the fallback.
  main.captions.remove("ActLout_SrtVw");
  TMFOptsHandle_base project;
  // Built after the captions are set: Prepare is not called, so the constructor has to read them.
  TFmSvMFPrj window(project);

  EXPECT_EQ(window.windowTitle(), "translated title");
  ASSERT_EQ(window.LayoutButtons.size(), TFmSvMFPrj::kLayoutActions.size());
  for (int i = 0; i < window.LayoutButtons.size(); ++i) {
    const QString action = TFmSvMFPrj::kLayoutActions[i];
    SCOPED_TRACE(action.toStdString());
    // An action the main window lacks keeps the language file's text.
    const QString expected =
        action == "ActLout_SrtVw" ? "file rb_" + action : QString::fromUtf8("版面 ") + action;
    EXPECT_EQ(window.LayoutButtons[i]->text(), expected);
  }
  // Index 1 is the button for "ActLout_Note", the layout the fake reports as current.
  EXPECT_TRUE(window.LayoutButtons[1]->isChecked());
  window.LayoutButtons[3]->setChecked(true);
  // Exactly one entry: checking a button runs its action, but marking the current layout while the
  // window was built ran none.
  EXPECT_EQ(main.ran, QStringList{"ActLout_subtEd"});
}

}  // namespace
