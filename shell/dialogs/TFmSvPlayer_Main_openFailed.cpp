/*
 * Shows a modal explanation of why a media file would not open, with one action the user can take.
 * The constructor builds all three language pages, then shows just the one matching the UI
 * language and one of the two action buttons. The search address travels in the download button's
 * tooltip: it is put there at construction, can be replaced by the translation pass in
 * ShowOpenFailedDlg, and is read back and checked on the click.
 */
#include "shell/dialogs/TFmSvPlayer_Main_openFailed.h"

#include "foundation/ProgramPaths.h"
#include "foundation/UiLanguage.h"
#include "platform/widgets/NamedWidget.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The built-in advice: what holds for a player that reads media through FFmpeg.
const char *const kAdviceEng =
    "reason  :    the file is damaged or incomplete, or its format is one that FFmpeg "
    "cannot read (for example a copy-protected file).\n\n"
    "solution:    check that the file plays in another player. If it does, convert it "
    "to MP4 (video) or MP3 (audio) and open the converted file; if it does not, copy "
    "or download the file again.";
const char *const kAdviceChs =
    "原因：文件可能已损坏或不完整，或者是 FFmpeg 无法读取的格式（例如受版权保护的文件）。\n\n"
    "解决方法：\n"
    "1. 确认文件能在其他播放器中播放。\n"
    "2. 若其他播放器能播放，请用转换工具将它转成 MP4（视频）或 MP3（音频），"
    "再用本程序打开转换后的文件。\n"
    "3. 若文件已损坏，请重新复制或下载一次。";
const char *const kAdviceCht =
    "原因：檔案可能已損壞或不完整，或者是 FFmpeg 無法讀取的格式（例如受版權保護的檔案）。\n\n"
    "解決方法：\n"
    "1. 確認檔案能在其他播放器中播放。\n"
    "2. 若其他播放器能播放，請用轉換工具把它轉成 MP4（影片）或 MP3（音訊），"
    "再用本程式開啟轉換後的檔案。\n"
    "3. 若檔案已損壞，請重新複製或下載一次。";

// The built-in search for a converter, in the UI language.
QString builtInSearch(int langId) {
  // The queries are already percent-encoded, so the strict parse in DownloadAddress accepts them.
  // An id that is neither Chinese variant gets the English search, as it gets the English page.
  switch (langId) {
    case kUiLangChs:
      return "https://www.google.com/search?q=%E8%A7%86%E9%A2%91%E6%A0%BC%E5%BC%8F%E8%BD%AC%E6"
             "%8D%A2+MP4+MP3&hl=zh-CN";
    case kUiLangCht:
      return "https://www.google.com/search?q=%E5%BD%B1%E7%89%87%E6%A0%BC%E5%BC%8F%E8%BD%89%E6"
             "%8F%9B+MP4+MP3&hl=zh-TW";
    default:
      return "https://www.google.com/search?q=convert+video+to+MP4+MP3&hl=en";
  }
}

}  // namespace

TFmSvPlayer_Main_openFailed::TFmSvPlayer_Main_openFailed(QWidget *parent) : QDialog(parent) {
  setObjectName("FmSvPlayer_Main_openFailed");
  setWindowTitle(QString::fromUtf8("多媒體檔開啟失敗"));
  setFixedSize(640, 461);
  pgCtrl1 = MakeNamed<QTabWidget>(this, "pgCtrl1");
  // Each call also fills the label pointer passed last, and needs pgCtrl1 to exist as the parent
  // of the page.
  tab_chs = addPage("tab_chs", "lbAdvice_chs", QString::fromUtf8("简体中文"),
                    QString::fromUtf8(kAdviceChs), lbAdvice_chs);
  tab_cht = addPage("tab_cht", "lbAdvice_cht", QString::fromUtf8("繁體中文"),
                    QString::fromUtf8(kAdviceCht), lbAdvice_cht);
  tab_eng = addPage("tab_eng", "lbAdvice_eng", "English", kAdviceEng, lbAdvice_eng);
  btnDownload = MakeNamed<QPushButton>(this, "btnDownload", QString::fromUtf8("下載"));
  btnDownload->setToolTip(builtInSearch(CurrentUiLangId()));
  BtnInstall = MakeNamed<QPushButton>(this, "BtnInstall", QString::fromUtf8("安裝"));
  btnClose = MakeNamed<QPushButton>(this, "btnClose", QString::fromUtf8("關閉"));
  // Enter closes the dialog unless another button has the focus.
  btnClose->setDefault(true);
  for (QPushButton *b : {btnDownload, BtnInstall, btnClose}) b->setMinimumSize(120, 30);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnDownload);
  buttons->addWidget(BtnInstall);
  buttons->addWidget(btnClose);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(pgCtrl1, 1);
  layout->addLayout(buttons);

  const bool installer = HasCodecInstaller(ProgramDir);
  BtnInstall->setVisible(installer);
  btnDownload->setVisible(!installer);
  const int langId = CurrentUiLangId();
  QWidget *active = langId == kUiLangChs ? tab_chs : langId == kUiLangCht ? tab_cht : tab_eng;
  // The unused pages stay in the widget with their tabs hidden, so with kUiLangCht just the middle
  // one of the three tabs is seen.
  for (int i = 0; i < pgCtrl1->count(); ++i)
    pgCtrl1->setTabVisible(i, pgCtrl1->widget(i) == active);
  pgCtrl1->setCurrentWidget(active);

  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnDownload, &QPushButton::clicked, this, &TFmSvPlayer_Main_openFailed::btnDownloadClick);
  connect(BtnInstall, &QPushButton::clicked, this, &TFmSvPlayer_Main_openFailed::BtnInstallClick);
}

QWidget *TFmSvPlayer_Main_openFailed::addPage(const char *name, const char *labelName,
                                              const QString &tab, const QString &advice,
                                              QLabel *&label) {
  auto *page = MakeNamed<QWidget>(pgCtrl1, name);
  label = MakeNamed<QLabel>(page, labelName, advice);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont font = label->font();
  font.setPixelSize(15);
  label->setFont(font);
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(label, 1);
  pgCtrl1->addTab(page, tab);
  return page;
}

bool TFmSvPlayer_Main_openFailed::HasCodecInstaller(const QString &folder) {
  // Lists just the files directly in the folder; a folder that does not exist gives an empty list
  // and so false.
  const QStringList names = QDir(folder).entryList(QDir::Files);
  // The first two tests heed case: a name ending in ".EXE" can match, one with a lower-case
  // "installer" cannot.
  for (const QString &name : names)
    if (name.contains("K-Lite codec pack") && name.contains("Installer") &&
        name.endsWith(".exe", Qt::CaseInsensitive))
      return true;
  return false;
}

QUrl TFmSvPlayer_Main_openFailed::DownloadAddress() const {
  // The address comes from a language file: only a web page may be opened.
  const QUrl url(btnDownload->toolTip().trimmed(), QUrl::StrictMode);
  // QUrl lower-cases the scheme while parsing, so "HTTPS" passes too; a relative address has an
  // empty scheme and is turned away like a file address.
  if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http")) return {};
  return url;
}

void TFmSvPlayer_Main_openFailed::btnDownloadClick() {
  const QUrl url = DownloadAddress();
  if (!url.isEmpty()) QDesktopServices::openUrl(url);
}

void TFmSvPlayer_Main_openFailed::BtnInstallClick() {
  // Opens the folder, not the installer: the user starts that by hand. fromLocalFile is needed to
  // turn the plain path into a file URL.
  QDesktopServices::openUrl(QUrl::fromLocalFile(ProgramDir));
}

void ShowOpenFailedDlg() {
  TFmSvPlayer_Main_openFailed dialog;
  // Translation comes after the constructor has set its built-in texts and before exec shows them,
  // so translated texts win.
  ApplyLangToForm(&dialog);
  dialog.exec();
}
