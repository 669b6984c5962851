/*
 * Lays out a frameless window that stays on top: two large labels and a progress bar in a column
 * on a gradient panel. The constructor is all there is to it; it neither starts TmrPause nor
 * connects it.
 */
#include "shell/dialogs/TFmDlg_SkipPause.h"

#include "aatext/TSnvAATntLabel.h"
#include "foundation/UiLanguage.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/TGradientPanel.h"

#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kSkipPauseTextPx = 64;

}  // namespace

TFmDlg_SkipPause::TFmDlg_SkipPause(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FmDlg_SkipPause"));
  QPalette teal = palette();
  // The same teal as the gradient's first colour, filled by the window itself behind the panel.
  teal.setColor(QPalette::Window, QColor(0, 128, 128));
  setPalette(teal);
  setAutoFillBackground(true);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The window always takes the size its content asks for, so a translated text of another length
  // resizes it and the user can't.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  Grad1 = new TGradientPanel(QColor(0, 128, 128), QColor(0, 64, 72), this);
  Grad1->setObjectName(QStringLiteral("Grad1"));
  outer->addWidget(Grad1);
  auto *column = new QVBoxLayout(Grad1);
  AALb1 = MakeNamed<TSnvAATntLabel>(Grad1, "AALb1", QStringLiteral(" Think about it !  "));
  AALb2 = MakeNamed<TSnvAATntLabel>(Grad1, "AALb2", QStringLiteral(" Think about it ! "));
  for (TSnvAATntLabel *label : {AALb1, AALb2}) {
    QFont font = label->font();
    font.setPixelSize(kSkipPauseTextPx);
    label->setFont(font);
    label->SetTransparent(true);
    label->SetFontColor(kClWhite);
    column->addWidget(label);
  }
  // A layout gives a hidden widget no room, so only the first label takes space.
  AALb2->hide();
  prog1 = MakeNamed<QProgressBar>(Grad1, "prog1");
  prog1->setTextVisible(false);
  prog1->setStyleSheet(
      QStringLiteral("QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                     " stop:0 #00c8c8, stop:1 #ffffff); }"));
  column->addWidget(prog1);
  TmrPause = new QTimer(this);
  TmrPause->setObjectName(QStringLiteral("TmrPause"));
  // Comes last, when the labels already exist with their built-in texts.
  ApplyLangToForm(this);
}
