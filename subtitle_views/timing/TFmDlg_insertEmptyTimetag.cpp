/*
 * Lets the user choose the whole length or a typed part of it. SetTotalLength must come first, as
 * it stores the limit and fills the fields; the radio buttons show or hide the part panel, and OK
 * checks a typed range before accepting. GetRange reads the controls at each call, so OK's check
 * and the caller share the same parsing.
 */
#include "subtitle_views/timing/TFmDlg_insertEmptyTimetag.h"

#include "foundation/QzMessageBox.h"
#include "platform/widgets/NamedWidget.h"
#include "subtitle_views/timing/TTimeEdValue.h"
#include "subtitle_views/timing/TTimeFieldKeys.h"
#include "subtitles/SubtitleTime.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLineEdit *timeEdit(QWidget *parent, const char *name) {
  auto *edit = MakeNamed<QLineEdit>(parent, name, "00:00:00");
  new TTimeFieldKeys(edit, [](const QString &shown, int caret, QChar digit) {
    // Gives false on a colon or at the end of the text, and for 6 to 9 where IsTensOfSixty holds.
    if (caret >= shown.size() || !shown[caret].isDigit()) return false;
    return !TTimeEdValue::IsTensOfSixty(shown, caret) || digit <= '5';
  });
  return edit;
}

// Blanks read as 0, then hh:mm:ss as a subtitle time.
qint32 parseField(const QLineEdit *edit) {
  // " 1:05:00" becomes "01:05:00,000": the field has no milliseconds, but the parser is given a
  // full subtitle time.
  QString text = edit->text();
  text.replace(' ', '0');
  return ParseSrtTimeFixed(text + ",000");
}

}  // namespace

TFmDlg_insertEmptyTimetag::TFmDlg_insertEmptyTimetag(QWidget *parent) : QDialog(parent) {
  setObjectName("FmDlg_insertEmptyTimetag");
  setWindowTitle("FmDlg_insertEmptyTimetag");
  RdoAll = MakeNamed<QRadioButton>(this, "RdoAll", QString::fromUtf8("全部"));
  RdoPart = MakeNamed<QRadioButton>(this, "RdoPart", QString::fromUtf8("部份"));
  pnlPart = MakeNamed<QWidget>(this, "pnlPart");
  LbBTime = MakeNamed<QLabel>(pnlPart, "LbBTime", QString::fromUtf8("起始   "));
  EDBTime = timeEdit(pnlPart, "EDBTime");
  LbETime = MakeNamed<QLabel>(pnlPart, "LbETime", QString::fromUtf8("結束  "));
  EDETime = timeEdit(pnlPart, "EDETime");
  LbHint = MakeNamed<QLabel>(pnlPart, "LbHint", QString::fromUtf8("時：分：秒"));
  lbinfo = MakeNamed<QLabel>(this, "lbinfo", QString::fromUtf8(" 全長___ "));
  btnOk = MakeNamed<QPushButton>(this, "btnOk", "OK");
  btnCancel = MakeNamed<QPushButton>(this, "btnCancel", "cancel");
  RdoAll->setChecked(true);
  // Hidden by hand, because RdoAll is checked before its signal is connected below.
  pnlPart->setVisible(false);
  btnOk->setDefault(true);

  auto *part = new QGridLayout(pnlPart);
  part->setContentsMargins(16, 0, 0, 0);
  part->addWidget(LbBTime, 0, 0);
  part->addWidget(EDBTime, 0, 1);
  part->addWidget(LbETime, 1, 0);
  part->addWidget(EDETime, 1, 1);
  part->addWidget(LbHint, 2, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto *column = new QVBoxLayout(this);
  column->addWidget(lbinfo);
  column->addWidget(RdoAll);
  column->addWidget(RdoPart);
  column->addWidget(pnlPart);
  column->addStretch();
  column->addLayout(buttons);

  // One connection serves both buttons: they exclude each other, so choosing either one toggles
  // RdoAll.
  connect(RdoAll, &QRadioButton::toggled, this, &TFmDlg_insertEmptyTimetag::RdoAllClick);
  connect(btnOk, &QPushButton::clicked, this, &TFmDlg_insertEmptyTimetag::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFmDlg_insertEmptyTimetag::SetTotalLength(qint32 ms) {
  m_totalMs = ms;
  // The caption with its blank to fill, as translated last.
  if (lbinfo->text().contains("___")) m_infoCaption = lbinfo->text();
  const QString full = TTimeEdValue::FormatTime(ms);
  const QString hms = full.left(full.size() - 4);  // without ",mmm"
  EDBTime->setText("00:00:00");
  // 3725500 ms shows as 01:02:05, which stands for 3725000, so dropping the fraction keeps the
  // default end within the total.
  EDETime->setText(hms);
  // After the first call the label holds a time instead of "___", so later calls fill the saved
  // caption again.
  lbinfo->setText(QString(m_infoCaption).replace("___", ' ' + hms + ' '));
}

std::pair<qint32, qint32> TFmDlg_insertEmptyTimetag::GetRange() const {
  if (RdoAll->isChecked()) return {0, m_totalMs};
  return {parseField(EDBTime), parseField(EDETime)};
}

void TFmDlg_insertEmptyTimetag::RdoAllClick() { pnlPart->setVisible(RdoPart->isChecked()); }

void TFmDlg_insertEmptyTimetag::btnOkClick() {
  if (RdoPart->isChecked()) {
    const auto [begin, end] = GetRange();
    if (end < begin) {
      QzMessageBox("The end time is larger than the beginning time.");
      return;
    }
    // An end equal to the total passes. The begin needs no check of its own, since by now it is
    // not above the end.
    if (m_totalMs < end) {
      QzMessageBox("The end time is larger than total time.");
      return;
    }
  }
  accept();
}
