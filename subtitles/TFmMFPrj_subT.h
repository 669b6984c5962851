#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>

class QComboBox;
class QPushButton;
class QStackedWidget;
class QWidget;
class TsubTAllFFnames;

// Chooses the main (dictation) subtitle and the two auxiliary subtitles of the
// open media among its subtitle files, and creates a new blank dictation
// subtitle from the times of a reference subtitle. The subtitle manager reads
// the choices after the dialog closed.
class TFmMFPrj_subT : public QDialog {
 public:
  explicit TFmMFPrj_subT(QWidget *parent = nullptr);

  void LoadSubtitleList();
  // cbox_M selects the file created last; empty names select "(none)".
  void SetSelection(const QString &reference, const QString &aux1, const QString &aux2);
  QString GetMainSubT() const;  // empty without a selection
  QString GetAux1() const;      // empty for "(none)"
  QString GetAux2() const;

  void btn_createNewClick();
  // False when no subtitle was created; the new-subtitle page then stays.
  bool btn_AddnewOkClick();
  void btn_AddnewCancelClick();
  void tmrWaittTimer();

  QStackedWidget *PageControl = nullptr;
  QWidget *tabSelect = nullptr;
  QWidget *tabNew = nullptr;
  QComboBox *cbox_M = nullptr;
  QComboBox *cbox_Aux1 = nullptr;
  QComboBox *cbox_Aux2 = nullptr;
  QPushButton *btn_createNew = nullptr;
  QPushButton *btn_exit = nullptr;
  QComboBox *cbox_New = nullptr;
  QPushButton *btn_AddnewOk = nullptr;
  QPushButton *btn_AddnewCancel = nullptr;
  QTimer tmrWaitt;
  TsubTAllFFnames *FileList = nullptr;
  QString LastCreated;
  // How long a newly saved subtitle may take to appear before giving up.
  int FileWaitLimitMs = 5000;

 private:
  void fillBoxes();
  void selectPath(QComboBox *box, const QString &path, bool withNone);
  QString pathOf(const QComboBox *box, bool withNone) const;
  void showSelectionPage();
  void waitMs(int ms);
  bool waitForFile(const QString &name);
};
