#pragma once

#include "foundation/QzMessageBox.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The message box window: a centred text, its long lines broken to the
// window's width, and the buttons of the mask, above other windows. Escape doesn't close it; the
// close box answers kIdCancel.
class TFm_Qz_messagedlg : public QDialog {
  Q_OBJECT
 public:
  explicit TFm_Qz_messagedlg(QWidget *parent = nullptr);

  // Sets text, visible buttons and default button before the dialog is shown.
  void Setup(const QString &text, int buttons, int defaultButton);

  QLabel *LbMsg;
  QPushButton *btnYes;
  QPushButton *btnNo;
  QPushButton *btnCancel;
  QPushButton *btnOk;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void reject() override;
  void showEvent(QShowEvent *event) override;

 private:
  QPushButton *makeButton(const char *name, const QString &caption, int x, int y, int result);
  void showText(const QString &text);
  void btnYesClick();

  int buttonMask_ = 0;
  int defaultIndex_ = kDefNone;
  bool okOnly_ = false;
};

// Shows each message in a fresh modal TFm_Qz_messagedlg.
class TQzMessageDialogPresenter : public IMessageBoxPresenter {
 public:
  int Show(const QString &text, int buttons, int defaultButton) override;
};
