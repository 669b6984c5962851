/*
 * Checks the dialog shown when a file could not be opened: the search for a codec installer in a
 * folder, the page and web search that fit the language, and the filter on the download address.
 * The address is taken from the tool tip of btnDownload, so the tests put their addresses there
 * and read them back through DownloadAddress.
 */
#include "shell/dialogs/TFmSvPlayer_Main_openFailed.h"

#include "support/ScopedUiLanguage.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(OpenFailedDialog, FindsAnInstallerByTheSpelledNames) {
  // The words before the extension must match in case, and other text such as a version may stand
  // between "pack" and "Installer". The extension is accepted as .exe and as .EXE.
  struct Row {
    const char *file;
    bool found;
  } rows[] = {
      {"K-Lite codec pack 17.2 Installer.EXE", true}, {"K-Lite codec pack Installer.exe", true},
      {"k-lite codec pack Installer.exe", false},     {"K-Lite codec pack installer.exe", false},
      {"K-Lite codec pack Installer.msi", false},     {"K-Lite codec pack.exe", false}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.file);
    // A new folder for each row, so that an installer found in one cannot answer for the next.
    QTemporaryDir dir;
    QFile(dir.filePath(row.file)).open(QIODevice::WriteOnly);
    EXPECT_EQ(TFmSvPlayer_Main_openFailed::HasCodecInstaller(dir.path()), row.found);
  }
}

TEST(OpenFailedDialog, ShowsThePageAndSearchOfTheLanguage) {
  struct Row {
    int langId;
    const char *page;
    const char *hl;
    const char *adviceWord;
    const char *close;
  } rows[] = {{kUiLangEng, "tab_eng", "hl=en", "FFmpeg", "Close"},
              {kUiLangChs, "tab_chs", "hl=zh-CN", "FFmpeg", "关闭"},
              {kUiLangCht, "tab_cht", "hl=zh-TW", "FFmpeg", "關閉"}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.page);
    ScopedUiLanguage language(row.langId);
    // The page and the search must fit the language even before ApplyLangToForm has run, so they
    // cannot depend on the translation. Only the caption of the close button is compared after it.
    for (bool translated : {false, true}) {
      TFmSvPlayer_Main_openFailed dialog;
      if (translated) ApplyLangToForm(&dialog);
      QTabWidget *tabs = dialog.pgCtrl1;
      EXPECT_EQ(tabs->currentWidget()->objectName(), row.page);
      int visible = 0;
      for (int i = 0; i < tabs->count(); ++i) visible += tabs->isTabVisible(i);
      EXPECT_EQ(visible, 1);
      EXPECT_TRUE(dialog.DownloadAddress().toString().contains(row.hl))
          << dialog.DownloadAddress().toString().toStdString();
      const auto *advice = tabs->currentWidget()->findChild<QLabel *>();
      EXPECT_TRUE(advice->text().contains(row.adviceWord));
      EXPECT_FALSE(advice->text().contains("K-Lite", Qt::CaseInsensitive));
      EXPECT_FALSE(dialog.btnDownload->isHidden());
      EXPECT_TRUE(dialog.BtnInstall->isHidden());
      // The window closes by a button of its own, in the language.
      if (translated) {
        EXPECT_EQ(dialog.btnClose->text(), QString::fromUtf8(row.close));
      }
      // Shown first, so that the isVisible check proves the click closed it.
      dialog.show();
      dialog.btnClose->click();
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
  }
}

TEST(OpenFailedDialog, OpensOnlyWebAddresses) {
  TFmSvPlayer_Main_openFailed dialog;
  // None of these has a web scheme, and DownloadAddress answers with an empty URL instead of
  // passing them on.
  for (const char *address : {"file:///bin/sh", "javascript:alert(1)", "not an address", ""}) {
    SCOPED_TRACE(address);
    dialog.btnDownload->setToolTip(address);
    EXPECT_TRUE(dialog.DownloadAddress().isEmpty());
  }
  dialog.btnDownload->setToolTip("https://example.org/search?q=a+b");
  EXPECT_EQ(dialog.DownloadAddress(), QUrl("https://example.org/search?q=a+b"));
}

}  // namespace
