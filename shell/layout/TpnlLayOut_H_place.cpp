// Where the docked subtitle bar and the waveform pane sit.
#include "shell/layout/TpnlLayOut_H.h"

#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "shell/layout/ILayoutMainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QScopedValueRollback>

namespace {

constexpr int kPaneTop = 5;  // above the other bottom-aligned panels in their order
constexpr int kPlacementCount = 5;
constexpr const char *kPlacementActions[kPlacementCount] = {
    "ActWFormPlace0", "ActWFormPlace1", "ActWFormPlace2", "ActWFormPlace3", "ActWFormPlace4"};

// Moves `control` under `parent`, keeping its own visibility flag.
void reparent(QWidget *control, QWidget *parent) {
  if (control->parentWidget() == parent) return;
  const bool visible = ControlVisible(control);
  control->setParent(parent);
  if (visible) control->show();
}

}  // namespace

void TpnlLayOut_H::MoveSubtitleBar(QWidget *parent) {
  if (subtitleBarHost_) reparent(subtitleBarHost_, parent);
}

void TpnlLayOut_H::ActLoutO_Wform_srtBar_NormalExecute() {
  if (!panels_.Client) return;
  MoveSubtitleBar(panels_.pnlbotmLeft);
  SetControlVisible(panels_.PanelFilm_btm, false);
  SetControlVisible(panels_.spitPnlFilmBtm, false);
  CheckAction(kPlacementActions[0]);
  ActWFormPlace0Execute(0);
  QCoreApplication::processEvents();
  if (window_) window_->FitSubtitleBarWidth();
}

void TpnlLayOut_H::ActLoutO_Wform_srtBar_FilmBtmExecute() {
  if (!panels_.Client || !window_ || !window_->MediaHasVideo()) return;
  MoveSubtitleBar(panels_.PanelFilm_btm);
  SetControlVisible(panels_.PanelFilm_btm, true);
  SetControlVisible(panels_.spitPnlFilmBtm, true);
  SetControlTop(panels_.spitPnlFilmBtm, 0);
  CheckAction(kPlacementActions[3]);
  ActWFormPlace0Execute(3);
  QCoreApplication::processEvents();
  window_->FitSubtitleBarWidth();
}

void TpnlLayOut_H::ActWFormPlace0Execute(int tag) {
  if (!panels_.Client || tag < 0 || tag >= kPlacementCount) return;
  QScopedValueRollback<bool> placing(WformPlacing, true);
  struct Place {
    QWidget *parent;
    TAlign align;
  };
  const Place places[kPlacementCount] = {{panels_.Client, TAlign::Bottom},
                                         {panels_.PanelFilm, TAlign::Bottom},
                                         {panels_.PanelRight, TAlign::Bottom},
                                         {panels_.pnlbotmLeft, TAlign::Top},
                                         {panels_.Client, TAlign::Bottom}};
  const Place &place = places[tag];
  TAlignPanel *pane = panels_.PnlWformMain;
  reparent(pane, place.parent);
  SetAlign(pane, place.align);
  // At the very bottom (4) the pane comes first in the bottom edge's order.
  SetControlTop(pane, tag == 4 ? panels_.Client->ClientHeight() - kPaneTop : kPaneTop);
}

void TpnlLayOut_H::ActShowWformExecute() {
  const QAction *show = NamedAction("ActShowWform");
  if (!panels_.Client || !show) return;
  SetControlVisible(panels_.PnlWformMain, show->isChecked());
  if (show->isChecked()) SetControlTop(panels_.PnlWformMain, kPaneTop);
  StoreBottomPanelHeight();
}
