#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;
class QTabWidget;

// Explains a failed media open, on the page of the UI language. Its advice and
// the search address behind btnDownload (the button's hint) come from the
// language files. BtnInstall replaces btnDownload when the program folder holds
// a codec-pack installer. Main thread only.
class TFmSvPlayer_Main_openFailed : public QDialog {
 public:
  explicit TFmSvPlayer_Main_openFailed(QWidget *parent = nullptr);

  // A file whose name holds "K-Lite codec pack" and "Installer" (with case)
  // and ends with ".exe" (without case) lies in `folder`.
  static bool HasCodecInstaller(const QString &folder);
  // The web address btnDownload opens: its hint when that is an http(s)
  // address, else nothing.
  QUrl DownloadAddress() const;

  void btnDownloadClick();
  void BtnInstallClick();

  QTabWidget *pgCtrl1;
  QWidget *tab_chs;
  QWidget *tab_cht;
  QWidget *tab_eng;
  QLabel *lbAdvice_chs;
  QLabel *lbAdvice_cht;
  QLabel *lbAdvice_eng;
  QPushButton *btnDownload;
  QPushButton *BtnInstall;
  QPushButton *btnClose;  // the window's own way out, beside the converter's

 private:
  QWidget *addPage(const char *name, const char *labelName, const QString &tab,
                   const QString &advice, QLabel *&label);
};

// Creates the dialog, translates it, shows it modally and frees it.
void ShowOpenFailedDlg();
