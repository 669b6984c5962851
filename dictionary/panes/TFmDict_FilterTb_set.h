#pragma once

#include "dictionary/panes/TDictGridRows.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;
class TDictGridView;

// The word filter dialog: the word lists of the simple or the professional
// table folder, which of them are ignored (easy words) or studied only, merged
// on OK into the two filter tables the dictionary set reads.
class TFmDict_FilterTb_set : public QDialog {
 public:
  explicit TFmDict_FilterTb_set(QWidget *parent = nullptr);
  ~TFmDict_FilterTb_set() override;

  // Shows the dialog with the flags; on OK true with the new flags and the
  // filter table file the learner merged ("studyOnly.wdTb" for study-only,
  // else "forbidden.WdTb", in the settings folder).
  static bool EditFilterTables(bool &studyOnly, bool &professional, QString &fileName);
  static QString DefaultFilterTableFile();

  // Sets the flags and shows the rows of the chosen table folder.
  void ShowTables(bool studyOnly, bool professional);
  TDictGridRows &Rows() { return m_rows; }
  bool StudyOnlyChosen() const;
  bool ProfessionalChosen() const;

  void cbxProClick();
  void rdoKindClick();
  void btnOKClick();
  void btnCancelClick();

  QCheckBox *cbxPro;
  QRadioButton *rdoForbid;
  QRadioButton *rdoOnly;
  TDictGridView *gdvw1;
  QPushButton *btnOK;
  QPushButton *btnCancel;

 protected:
  void contextMenuEvent(QContextMenuEvent *event) override;

 private:
  void LoadRows();
  void SaveRows(bool onlyWhenStored);
  bool CanCheck(int row, const QString &column, bool on);
  void OpenSelectedFile();
  void OpenFolder();

  TDictGridRows m_rows;
  QString m_folder;
  QString m_settingsFile;
  bool m_loading = false;
};
