#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TchiAddictSpell;

// The spelling settings: which dictionary, whether words in capitals pass, and
// the learned words (a chosen word can be taken out). Ok keeps the choices in
// the checker's files. Main thread only.
class TSpellSetupDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TSpellSetupDlg(TchiAddictSpell &checker, QWidget *parent = nullptr);

  // The choices go to the checker and its files; false with the reason when a
  // file can't be written.
  bool Apply(QString *reason);
  void btnRemoveWordClick();
  void btnOkClick();

  QLabel *lbDictionary;
  QComboBox *cbxDictionary;
  QCheckBox *ckbIgnoreUpper;
  QLabel *lbLearned;
  QListWidget *lbxLearned;
  QPushButton *btnRemoveWord;
  QPushButton *btnOk;
  QPushButton *btnCancel;

 private:
  void buildControls();
  void loadChoices();

  TchiAddictSpell &m_checker;
};
