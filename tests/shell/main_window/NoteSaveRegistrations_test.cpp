#include "MainWindowRig.h"

#include "foundation/TQZFileOpenSave.h"
#include "foundation/UpwardServices.h"
#include "notes/TFmNote_base_SaveDlg.h"
#include "shell/options/OptionGlobals.h"
#include "shell/options/TFmOptions.h"
#include "subtitles/TFmSvMFPrj.h"
#include "support/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The save dialog, once it is up, gets a learner's name and Save.
class SaveDialogAnswer {
 public:
  explicit SaveDialogAnswer(const QString &name) {
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this, name] {
      auto *dialog = dynamic_cast<TFmNote_base_SaveDlg *>(QApplication::activeModalWidget());
      if (!dialog) return;
      m_folder = dialog->windowTitle();
      dialog->EdMyName->setText(name);
      dialog->EdMyNameChange();
      dialog->btnSave->click();
    });
    m_timer.start();
  }
  QString Folder() const { return m_folder; }

 private:
  QTimer m_timer;
  QString m_folder;
};

TEST(NoteSaveRegistrations, AMediaInAReadOnlyFolderAsksForAProjectFolderThenForTheName) {
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window = rig.Start();
  ScriptedMessageBox messages;
  QTemporaryDir project;
  QStringList folderStarts;
  TFmSvMFPrj::SetFolderChooser([&](QWidget *, const QString &start) {
    folderStarts << start;
    return project.path();
  });
  const SaveDialogAnswer answer("learner1");
  // Nobody, not even root, can create files in /proc.
  const QString media = "/proc/sonvera-lesson.avi";
  const QString path =
      TQZFileOpenSave::AskSaveFileName(true, media, ".note.rtf", QString(), QString(), "calc",
                                       "/proc/sonvera-lesson.note.rtf", QString());
  TFmSvMFPrj::SetFolderChooser(nullptr);
  EXPECT_EQ(folderStarts.size(), 1);
  EXPECT_EQ(answer.Folder(), project.path() + "/");
  EXPECT_EQ(path, project.path() + "/sonvera-lesson.learner1.note.rtf");
}

// A name the learner types over the proposed learner's name (say in the
// dictation's save dialog) is the name proposed from then on (a note then saves
// under it), and the options keep it.
TEST(NoteSaveRegistrations, ANameTypedOverTheLearnersNameIsTheLearnersNameFromThenOn) {
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window = rig.Start();
  ASSERT_NE(SaveNameDialog(), nullptr);
  const QString before = SaveNameDialog()->UserName();
  QTemporaryDir dir;
  const QString media = dir.filePath("lesson.mp3");
  {
    const SaveDialogAnswer answer("Tom");
    EXPECT_EQ(
        TQZFileOpenSave::AskSaveFileName(true, media, ".lrc-rtf", before, QString(), "calc",
                                         dir.filePath("lesson." + before + ".lrc-rtf"), QString()),
        dir.filePath("lesson.Tom.lrc-rtf"));
  }
  EXPECT_EQ(SaveNameDialog()->UserName(), "Tom");
  ASSERT_NE(window->OptionsWindow(), nullptr);
  EXPECT_EQ(window->OptionsWindow()->EdMyName->text(), "Tom");
  // A middle part of another kind (taken from an existing file's name) is no learner's name.
  {
    const SaveDialogAnswer answer("auto2");
    TQZFileOpenSave::AskSaveFileName(true, media, ".srt", "auto", QString(), "calc",
                                     dir.filePath("lesson.auto.srt"), QString());
  }
  EXPECT_EQ(SaveNameDialog()->UserName(), "Tom");
  DefaultSaveName = before;
}

}  // namespace
