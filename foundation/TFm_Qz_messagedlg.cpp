#include "foundation/TFm_Qz_messagedlg.h"

#include "foundation/UiLanguage.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int kWidth = 436, kHeight = 206;
constexpr int kLabelTop = 24, kLabelWidth = 434, kLabelHeight = 97;
constexpr int kButtonsTop = 160;

// Each line of the text broken to fit `width`: at a blank where one is, else
// anywhere, so a long path shows whole instead of cut at both ends. The blank
// a line was broken at goes, or the piece would sit off the centre.
QString wrapToWidth(const QString &text, const QFont &font, int width) {
  QStringList out;
  for (QString line : text.split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    QTextLayout layout(line, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList pieces;
    for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
      piece.setLineWidth(width);
      pieces << line.mid(piece.textStart(), piece.textLength());
    }
    layout.endLayout();
    for (int i = 0; i + 1 < pieces.size(); ++i)
      while (pieces[i].size() > 1 && pieces[i].endsWith(u' ')) pieces[i].chop(1);
    out << (pieces.isEmpty() ? QStringList{QString()} : pieces);
  }
  return out.join(u'\n');
}

}  // namespace

TFm_Qz_messagedlg::TFm_Qz_messagedlg(QWidget *parent) : QDialog(parent) {
  setObjectName("TFm_Qz_messagedlg");
  setWindowTitle("dialog");
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setFixedSize(kWidth, kHeight);
  QFont f = font();
  f.setPixelSize(13);
  setFont(f);

  LbMsg = new QLabel(this);
  LbMsg->setObjectName("LbMsg");
  LbMsg->setGeometry(0, kLabelTop, kLabelWidth, kLabelHeight);
  LbMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  LbMsg->setWordWrap(false);

  btnOk = makeButton("btnOk", "&Ok", 168, 128, kIdOk);
  btnNo = makeButton("btnNo", "&No", 168, kButtonsTop, kIdNo);
  btnCancel = makeButton("btnCancel", "&Cancel", 272, kButtonsTop, kIdCancel);
  btnYes = makeButton("btnYes", "&Yes", 72, kButtonsTop, kIdYes);
  setTabOrder(btnOk, btnNo);
  setTabOrder(btnNo, btnCancel);
  setTabOrder(btnCancel, btnYes);
}

QPushButton *TFm_Qz_messagedlg::makeButton(const char *name, const QString &caption, int x, int y,
                                           int result) {
  auto *b = new QPushButton(caption, this);
  b->setObjectName(name);
  b->setGeometry(x, y, 75, 25);
  b->setAutoDefault(false);
  b->hide();
  connect(b, &QPushButton::clicked, this, &TFm_Qz_messagedlg::btnYesClick);
  connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
  return b;
}

void TFm_Qz_messagedlg::btnYesClick() {}

void TFm_Qz_messagedlg::Setup(const QString &text, int buttons, int defaultButton) {
  buttonMask_ = buttons;
  defaultIndex_ = defaultButton;
  btnYes->setVisible(buttons & kMbYes);
  btnNo->setVisible(buttons & kMbNo);
  btnOk->setVisible(buttons & kMbOk);
  btnCancel->setVisible(buttons & kMbCancel);
  okOnly_ = !(buttons & (kMbYes | kMbNo | kMbCancel));
  if (buttons & kMbOk) btnOk->move(okOnly_ ? 168 : 72, kButtonsTop);
  showText(text);

  QPushButton *const byIndex[] = {btnYes, btnNo, btnOk, btnCancel};
  QPushButton *chosen = nullptr;
  if (defaultButton >= kDefYes && defaultButton <= kDefCancel) {
    chosen = byIndex[defaultButton];
  } else if (defaultButton == kDefNone) {
    for (QPushButton *b : {btnYes, btnOk, btnCancel, btnNo})
      if (!b->isHidden()) {
        chosen = b;
        break;
      }
  }
  for (QPushButton *b : byIndex) b->setDefault(b == chosen);
}

// The label and the window grow downwards for a text longer than the label
// holds, up to the screen's height; the buttons stay below it.
void TFm_Qz_messagedlg::showText(const QString &text) {
  const QString wrapped = wrapToWidth(text, LbMsg->font(), kLabelWidth - 2 * LbMsg->margin() - 4);
  LbMsg->setText(wrapped);
  // As the label draws it: a font whose leading is negative sets its lines
  // further apart than its line spacing says.
  const QRect drawn = LbMsg->fontMetrics().boundingRect(QRect(0, 0, kLabelWidth, 100000),
                                                        int(LbMsg->alignment()), wrapped);
  const int needed =
      std::max(int(wrapped.count(u'\n') + 1) * LbMsg->fontMetrics().lineSpacing(), drawn.height()) +
      2 * LbMsg->margin();
  const QScreen *screen = QGuiApplication::primaryScreen();
  const int room =
      screen ? screen->availableGeometry().height() - (kHeight - kLabelHeight) : needed;
  const int extra = qBound(0, needed - kLabelHeight, qMax(0, room - kLabelHeight));
  LbMsg->resize(kLabelWidth, kLabelHeight + extra);
  for (QPushButton *b : {btnYes, btnNo, btnOk, btnCancel})
    if (b->y() >= kButtonsTop) b->move(b->x(), kButtonsTop + extra);
  setFixedSize(kWidth, kHeight + extra);
}

void TFm_Qz_messagedlg::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) return;  // no cancel button: Escape does nothing
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    for (QPushButton *b : {btnYes, btnNo, btnOk, btnCancel})
      if (b->isDefault() && !b->isHidden()) {
        b->click();
        return;
      }
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFm_Qz_messagedlg::reject() { done(kIdCancel); }

// Placed over the program's main window (or centred on the screen before it
// exists), not at a fixed screen spot that may lie over its menus or on
// another screen.
void TFm_Qz_messagedlg::showEvent(QShowEvent *event) {
  raise();
  QDialog::showEvent(event);
}

int TQzMessageDialogPresenter::Show(const QString &text, int buttons, int defaultButton) {
  TFm_Qz_messagedlg dlg;
  ApplyLangToForm(&dlg);  // the buttons and title; the text comes translated
  dlg.Setup(text, buttons, defaultButton);
  return dlg.exec();
}

#include "moc_TFm_Qz_messagedlg.cpp"
