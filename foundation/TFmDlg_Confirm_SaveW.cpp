/*
 * Builds the save question in code and turns each way of closing it into one answer code. The
 * buttons pass their code to done(), so exec() returns it and AskSave can hand it on unchanged.
 */
#include "foundation/TFmDlg_Confirm_SaveW.h"

#include "foundation/UiLanguage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFmDlg_Confirm_SaveW::TFmDlg_Confirm_SaveW(QWidget *parent) : QDialog(parent) {
  setObjectName("FmDlg_Confirm_SaveW");
  setWindowTitle(QString::fromUtf8("確認"));
  lbMsg = new QLabel(this);
  lbMsg->setObjectName("lbMsg");
  lbMsg->setWordWrap(true);
  lbMsg->setAlignment(Qt::AlignCenter);
  lbMsg->setMinimumSize(360, 60);
  btnSave = makeButton("btnSave", QString::fromUtf8("儲存"), kSaveAnswerSave);
  btnSaveAs = makeButton("btnSaveAs", QString::fromUtf8("另存新檔"), kSaveAnswerSaveAs);
  btnNo = makeButton("btnNo", QString::fromUtf8("不儲存"), kSaveAnswerDontSave);
  btnCancel = makeButton("btnCancel", QString::fromUtf8("取消"), kSaveAnswerCancel);
  // Enter answers Save unless another button has the focus.
  btnSave->setDefault(true);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton *b : {btnSave, btnSaveAs, btnNo, btnCancel}) buttons->addWidget(b);
  buttons->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->addWidget(lbMsg, 1);
  layout->addLayout(buttons);
}

QPushButton *TFmDlg_Confirm_SaveW::makeButton(const char *name, const QString &caption,
                                              int answer) {
  auto *b = new QPushButton(caption, this);
  b->setObjectName(name);
  b->setMinimumWidth(80);
  // The answer is captured by value, since the parameter is gone by the time of a click.
  connect(b, &QPushButton::clicked, this, [this, answer] { done(answer); });
  return b;
}

// QDialog's own reject() would end with 0, which is none of the four answers.
void TFmDlg_Confirm_SaveW::reject() { done(kSaveAnswerCancel); }

int TConfirmSaveDialogPresenter::AskSave(const QString &message) {
  TFmDlg_Confirm_SaveW dlg;
  ApplyLangToForm(&dlg);
  // Set after the language pass, so the pass meets an empty label and not the caller's message.
  dlg.lbMsg->setText(message);
  return dlg.exec();
}

#include "moc_TFmDlg_Confirm_SaveW.cpp"
