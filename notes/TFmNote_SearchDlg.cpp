/*
 * Cuts the shared search dialog down to its find page and adds a line for a search without a hit,
 * which goes away as soon as the find text is edited.
 */
#include "notes/TFmNote_SearchDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

TFmNote_SearchDlg::TFmNote_SearchDlg(ISearchDlgHost &host, QWidget *parent)
    : TFmSearchDlg_base(host, "FmNote_SearchDlg", parent) {
  PageControl->setTabVisible(1, false);
  for (QPushButton *button : {btnReplace, btnReplaceAll}) {
    // Drops every clicked connection to this dialog, so it must come before the connect below.
    disconnect(button, &QPushButton::clicked, this, nullptr);
    connect(button, &QPushButton::clicked, this, &TFmNote_SearchDlg::pushHistories);
  }
  lbNotFound = new QLabel(QStringLiteral("Not found in the note."), tabSearch);
  lbNotFound->setObjectName("lbNotFound");
  lbNotFound->setStyleSheet(QStringLiteral("color: #b00000"));
  lbNotFound->hide();
  static_cast<QGridLayout *>(tabSearch->layout())->addWidget(lbNotFound, 1, 0, 1, 2);
  connect(cbbFind, &QComboBox::editTextChanged, this, [this] { ShowNotFound(false); });
}

// The pages are set after LoadState, so its choice of page does not last.
void TFmNote_SearchDlg::Bind(TReplaceTextMatch *state) {
  LoadState(state);
  PageControl->setTabVisible(0, true);
  PageControl->setTabVisible(1, false);
  PageControl->setCurrentIndex(0);
}

void TFmNote_SearchDlg::ShowNotFound(bool notFound) { lbNotFound->setVisible(notFound); }
