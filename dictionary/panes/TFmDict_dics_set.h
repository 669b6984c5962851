#pragma once

#include "dictionary/panes/TDictGridRows.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TDictGridView;

// The dictionary manager: the StarDict dictionaries found below the dictionary
// folder with their headers, which of them the set uses and in which order.
// It scans at every creation, also when it is not shown; until the learner
// first closes it with OK, every usable dictionary found is ticked.
class TFmDict_dics_set : public QDialog {
 public:
  // `userDictPath`: the options' dictionary folder, used when it exists.
  explicit TFmDict_dics_set(const QString &userDictPath, QWidget *parent = nullptr);
  ~TFmDict_dics_set() override;

  // Clears `target`; with `show` the dialog is shown and anything but OK
  // gives false; otherwise `target` gets the ticked dictionaries in order.
  static bool LoadDictList(QStringList &target, bool show, const QString &userDictPath);

  TDictGridRows &Rows() { return m_rows; }
  // Moves the selected row; nothing happens without one or at the end.
  void btnUpClick();
  void btndownClick();
  void btntopClick();
  void btnBottomClick();
  void btnOKClick();
  void btnCancelClick();

  TDictGridView *gd1;
  // Shown while no dictionary was found: where dictionaries go, and the
  // folders searched, one a line.
  QLabel *LbNoDict;
  QLabel *LbDictFolders;
  QPushButton *btnUp;
  QPushButton *btndown;
  QPushButton *btntop;
  QPushButton *btnBottom;
  QPushButton *btnOK;
  QPushButton *btnCancel;

 private:
  void MoveSelected(int to);
  // False while the learner has made no choice (no rows are stored).
  bool LoadStoredRows();

  TDictGridRows m_rows;
};
