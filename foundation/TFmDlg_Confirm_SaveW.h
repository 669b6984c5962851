#pragma once

#include "foundation/ConfirmSaveW.h"

#include <QDialog>

class QLabel;
class QPushButton;

// Asks whether a modified file is to be saved: Save (6), Save as (4), Don't
// save (7) or Cancel (2, also the close box and Escape).
class TFmDlg_Confirm_SaveW : public QDialog {
  Q_OBJECT
 public:
  explicit TFmDlg_Confirm_SaveW(QWidget *parent = nullptr);

  QLabel *lbMsg;
  QPushButton *btnSave;
  QPushButton *btnSaveAs;
  QPushButton *btnNo;
  QPushButton *btnCancel;

  // Escape and the close box: Cancel.
  void reject() override;

 private:
  QPushButton *makeButton(const char *name, const QString &caption, int answer);
};

// Shows each question in a fresh modal TFmDlg_Confirm_SaveW in the UI language.
class TConfirmSaveDialogPresenter : public IConfirmSavePresenter {
 public:
  int AskSave(const QString &message) override;
};
