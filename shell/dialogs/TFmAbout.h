#pragma once

#include <QDialog>

class QLabel;

// The About box: the program's name and version on a gradient, its home page
// (in the UI language) and the contact address. Lives only while shown.
class TFmAbout : public QDialog {
 public:
  explicit TFmAbout(QWidget *owner = nullptr);

  void FormShow();
  static QString HomePage(int uiLangId);

  QWidget *JvGradient1 = nullptr;
  QLabel *LbProg_name = nullptr;
  QLabel *lbUrl = nullptr;
  QLabel *URLLb_contact = nullptr;
  QLabel *LbPurpose = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;
};
