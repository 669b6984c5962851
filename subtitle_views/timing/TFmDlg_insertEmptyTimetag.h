#pragma once

#include <QDialog>
#include <utility>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Asks for a time range: all, or from-to in hh:mm:ss within a total length.
// The caller shows it modally and reads GetRange after OK; OK is refused with
// a message while the range is invalid, Cancel always closes.
class TFmDlg_insertEmptyTimetag : public QDialog {
 public:
  explicit TFmDlg_insertEmptyTimetag(QWidget *parent = nullptr);

  void SetTotalLength(qint32 ms);
  // (begin ms, end ms)
  std::pair<qint32, qint32> GetRange() const;

  QRadioButton *RdoAll;
  QRadioButton *RdoPart;
  QWidget *pnlPart;
  QLabel *LbBTime;
  QLineEdit *EDBTime;
  QLabel *LbETime;
  QLineEdit *EDETime;
  QLabel *LbHint;
  QLabel *lbinfo;
  QPushButton *btnOk;
  QPushButton *btnCancel;

  void btnOkClick();
  void RdoAllClick();

 private:
  qint32 m_totalMs = 0;
  QString m_infoCaption;
};
