// The shell's small windows as a learner sees them, in English and Chinese.
// Set SONVERA_SCREENSHOT_DIR to keep the pictures for a look; without it the
// test only checks that no text is cut off.
#include "support/ScopedUiLanguage.h"

#include "foundation/TFmDlg_Confirm_SaveW.h"
#include "shell/dialogs/TFmProg_open.h"
#include "shell/dialogs/TFmSvPlayer_Main_openFailed.h"
#include "shell/dialogs/TFmSvSubt_new.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/FakeUpwardServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Showing the form and handling its events lets the layout settle. Call this before
// expectNothingCut, which measures widget widths.
void keep(QWidget &form, const QString &name) {
  form.show();
  QApplication::processEvents();
  const QString dir = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  if (!dir.isEmpty()) form.grab().save(QDir(dir).filePath(name + ".png"));
}

// Buttons and labels show their whole text.
void expectNothingCut(QWidget &form) {
  for (QAbstractButton *b : form.findChildren<QAbstractButton *>()) {
    if (b->isHidden()) continue;
    SCOPED_TRACE(b->objectName().toStdString());
    // An ampersand marks the shortcut key and is not drawn as text, so it must not count towards
    // the width.
    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove('&')));
  }
  for (QLabel *l : form.findChildren<QLabel *>()) {
    // A wrapping label can grow in height instead, so its width alone does not tell whether text
    // is lost.
    if (!l->isVisibleTo(&form) || l->wordWrap()) continue;
    SCOPED_TRACE(l->objectName().toStdString());
    EXPECT_GE(l->width(), l->sizeHint().width());
  }
}

class Screenshots : public ::testing::TestWithParam<int> {
 protected:
  // The parameter picks both this suffix and the interface language, so the two must keep the same
  // order: 0 is eng, 1 is chs, 2 is cht.
  QString suffix() const { return QStringList{"eng", "chs", "cht"}[GetParam()]; }
  ScopedUiLanguage language{GetParam()};
};

TEST_P(Screenshots, NewSubtitleDialog) {
  QTemporaryDir dir;
  // The subtitles share the base name of film.mp4, which is itself never created. All three hold
  // the same SRT text, even the .lrc.
  for (const char *name : {"film.srt", "film.chinese.srt", "film.lrc"}) {
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write("1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n");
  }
  FakeCurrentMedia media;
  media.media = dir.filePath("film.mp4");
  TsrtH_Pool pool;
  pool.LoadMain(dir.filePath("film.chinese.srt"), false, false);
  TFmSvSubt_new dialog({});
  // Texts are translated before the form is shown, so the widths measured belong to the language
  // under test.
  ApplyLangToForm(&dialog);
  dialog.Prepare(2);
  keep(dialog, "new_subtitle_" + suffix());
  expectNothingCut(dialog);
}

TEST_P(Screenshots, OpenFailedDialog) {
  TFmSvPlayer_Main_openFailed dialog;
  ApplyLangToForm(&dialog);
  keep(dialog, "open_failed_" + suffix());
  expectNothingCut(dialog);
}

TEST_P(Screenshots, StartupWindow) {
  TFmProg_open window;
  ApplyLangToForm(&window);
  window.Prepare({40, 40, 800, 420});
  keep(window, "startup_" + suffix());
  expectNothingCut(window);
}

TEST_P(Screenshots, SaveQuestion) {
  TFmDlg_Confirm_SaveW dialog;
  ApplyLangToForm(&dialog);
  // Set after ApplyLangToForm so that the translation pass cannot replace the message.
  dialog.lbMsg->setText(
      QStringList{"The current subtitle file has been modified. Save it?",
                  QString::fromUtf8("现用字幕文件已被修改，是否保存?"),
                  QString::fromUtf8("現用字幕檔已被修改，是否儲存?")}[GetParam()]);
  keep(dialog, "save_question_" + suffix());
  expectNothingCut(dialog);
}

// Each value indexes the three-entry lists above; a fourth language needs an entry in both, or the
// index runs past their end.
INSTANTIATE_TEST_SUITE_P(Languages, Screenshots, ::testing::Values(0, 1, 2));

}  // namespace
