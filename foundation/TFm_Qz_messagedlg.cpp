#include "foundation/TFm_Qz_messagedlg.h"

#include "foundation/UiLanguage.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TFm_Qz_messagedlg::TFm_Qz_messagedlg(QWidget *parent) : QDialog(parent) {
  setObjectName("TFm_Qz_messagedlg");
  setWindowTitle("dialog");
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  setFixedSize(436, 206);
  QFont f = font();
  f.setPixelSize(13);
  setFont(f);

  LbMsg = new QLabel(this);
  LbMsg->setObjectName("LbMsg");
  LbMsg->setGeometry(0, 24, 434, 97);
  LbMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  LbMsg->setWordWrap(false);

  btnOk = makeButton("btnOk", "&Ok", 168, 128, kIdOk);
  btnNo = makeButton("btnNo", "&No", 168, 160, kIdNo);
  btnCancel = makeButton("btnCancel", "&Cancel", 272, 160, kIdCancel);
  btnYes = makeButton("btnYes", "&Yes", 72, 160, kIdYes);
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
  LbMsg->setText(text);
  btnYes->setVisible(buttons & kMbYes);
  btnNo->setVisible(buttons & kMbNo);
  btnOk->setVisible(buttons & kMbOk);
  btnCancel->setVisible(buttons & kMbCancel);
  okOnly_ = !(buttons & (kMbYes | kMbNo | kMbCancel));
  if (buttons & kMbOk) btnOk->move(okOnly_ ? 168 : 72, 160);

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
