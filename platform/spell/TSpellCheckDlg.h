#pragma once

#include "platform/spell/TSpellCheckRun.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class RichEditView;
class TchiAddictSpell;

// The interactive check of one rich edit: each misspelt word with Hunspell's
// suggestions; change it here or everywhere, ignore it here or everywhere, or
// add it to the learned words. The end of the check is said in the dialog.
// Main thread only.
class TSpellCheckDlg : public QDialog {
  Q_OBJECT

 public:
  TSpellCheckDlg(TchiAddictSpell &checker, RichEditView &view, QWidget *parent = nullptr);

  // Shows the first misspelt word, or the end of the check.
  void Start();
  bool Done() const { return m_done; }

  void btnIgnoreClick();
  void btnIgnoreAllClick();
  void btnChangeClick();
  void btnChangeAllClick();
  void btnAddClick();

  QLabel *lbNotFound;
  QLineEdit *edWord;
  QLabel *lbChangeTo;
  QLineEdit *edChangeTo;
  QLabel *lbSuggestions;
  QListWidget *lbxSuggestions;
  QLabel *lbComplete;
  QPushButton *btnIgnore;
  QPushButton *btnIgnoreAll;
  QPushButton *btnChange;
  QPushButton *btnChangeAll;
  QPushButton *btnAdd;
  QPushButton *btnCancel;

 private:
  void buildControls();
  void showNext();

  RichEditView &m_view;
  TSpellCheckRun m_run;
  bool m_done = false;
};
