#include "notes/TFmNote_SearchDlg.h"

#include <QPushButton>
#include <QTabWidget>

TFmNote_SearchDlg::TFmNote_SearchDlg(ISearchDlgHost &host, QWidget *parent)
    : TFmSearchDlg_base(host, "FmNote_SearchDlg", parent) {
  PageControl->setTabVisible(1, false);
  for (QPushButton *button : {btnReplace, btnReplaceAll}) {
    disconnect(button, &QPushButton::clicked, this, nullptr);
    connect(button, &QPushButton::clicked, this, &TFmNote_SearchDlg::pushHistories);
  }
}

void TFmNote_SearchDlg::Bind(TReplaceTextMatch *state) {
  LoadState(state);
  PageControl->setTabVisible(0, true);
  PageControl->setTabVisible(1, false);
  PageControl->setCurrentIndex(0);
}
