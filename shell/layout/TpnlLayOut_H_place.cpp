// Where the docked subtitle bar and the waveform pane sit.
#include "shell/layout/TpnlLayOut_H.h"

#include "foundation/UpwardServices.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "shell/layout/ILayoutMainWindow.h"

#include <QAction>
#include <QCoreApplication>

namespace {

constexpr int kPaneTop = 5;  // above the other bottom-aligned panels in their order
constexpr int kPlacementCount = 5;
// The index is the action's tag and also the index into `places` in ActWFormPlace0Execute; all
// three must keep the same order.
constexpr const char *kPlacementActions[kPlacementCount] = {
    "ActWFormPlace0", "ActWFormPlace1", "ActWFormPlace2", "ActWFormPlace3", "ActWFormPlace4"};

// Moves `control` under `parent`, keeping its own visibility flag.
void reparent(QWidget *control, QWidget *parent) {
  if (control->parentWidget() == parent) return;
  // Read before the move, because QWidget::setParent hides the widget. Only a control that was
  // visible is shown again, so a hidden one stays hidden in its new place.
  const bool visible = ControlVisible(control);
  control->setParent(parent);
  if (visible) control->show();
}

}  // namespace

void TpnlLayOut_H::MoveSubtitleBar(QWidget *parent) {
  if (m_subtitleBarHost) reparent(m_subtitleBarHost, parent);
}

// The panel under the picture and its splitter show only while the bar sits there, so no empty
// strip is left when it moves back.
void TpnlLayOut_H::PlaceSubtitleBar(bool underFilm) {
  MoveSubtitleBar(underFilm ? m_panels.PanelFilm_btm : m_panels.pnlbotmLeft);
  SetControlVisible(m_panels.PanelFilm_btm, underFilm);
  SetControlVisible(m_panels.spitPnlFilmBtm, underFilm);
  if (underFilm) SetControlTop(m_panels.spitPnlFilmBtm, 0);
}

void TpnlLayOut_H::FollowFilmPanel() {
  const bool film = ControlVisible(m_panels.PanelFilm);
  const QAction *barUnderFilm = NamedAction("ActLoutO_Wform_srtBar_FilmBtm");
  if (barUnderFilm && barUnderFilm->isChecked()) {
    // Reads the checked choice without changing it: with the picture hidden this passes false and
    // the bar waits in the bottom panel.
    PlaceSubtitleBar(film);
    if (m_window) m_window->FitSubtitleBarWidth();
  }
  const QAction *paneUnderFilm = NamedAction(kPlacementActions[1]);
  if (paneUnderFilm && paneUnderFilm->isChecked()) ActWFormPlace0Execute(1);
}

void TpnlLayOut_H::ActLoutO_Wform_srtBar_NormalExecute() {
  if (!m_panels.Client) return;
  PlaceSubtitleBar(false);
  CheckAction(kPlacementActions[0]);
  ActWFormPlace0Execute(0);
  // Lets the pending events of both moves run before the bar's width is fitted to its new
  // surroundings.
  QCoreApplication::processEvents();
  if (m_window) m_window->FitSubtitleBarWidth();
}

// Needs a medium with video. The waveform pane goes to place 3, the bottom-left panel that the bar
// has just left.
void TpnlLayOut_H::ActLoutO_Wform_srtBar_FilmBtmExecute() {
  if (!m_panels.Client || !m_window || !CurrentMediaHasVideo()) return;
  PlaceSubtitleBar(true);
  CheckAction(kPlacementActions[3]);
  ActWFormPlace0Execute(3);
  QCoreApplication::processEvents();
  m_window->FitSubtitleBarWidth();
}

void TpnlLayOut_H::ActWFormPlace0Execute(int tag) {
  if (!m_panels.Client || tag < 0 || tag >= kPlacementCount) return;
  BusyGuard placing(WformPlacing);
  struct Place {
    QWidget *parent;
    TAlign align;
  };
  const Place places[kPlacementCount] = {{m_panels.Client, TAlign::Bottom},
                                         {m_panels.PanelFilm, TAlign::Bottom},
                                         {m_panels.PanelRight, TAlign::Bottom},
                                         {m_panels.pnlbotmLeft, TAlign::Top},
                                         {m_panels.Client, TAlign::Bottom}};
  // Under a hidden picture the pane would be hidden with it; it waits in the
  // default place, and the choice stays checked for the next picture.
  const bool filmHidden = !ControlVisible(m_panels.PanelFilm);
  // Tag 1 with the picture hidden takes entry 0, the bottom of Client; any other tag takes its own
  // entry.
  const Place &place = places[tag == 1 && filmHidden ? 0 : tag];
  TAlignPanel *pane = m_panels.PnlWformMain;
  // The parent changes before alignment and top are set, since a widget's position counts within
  // its parent. Places 0 and 4 share parent and alignment and differ only in the top: in a Client
  // 700 high, 5 against 695.
  reparent(pane, place.parent);
  SetAlign(pane, place.align);
  // At the very bottom (4) the pane comes first in the bottom edge's order.
  SetControlTop(pane, tag == 4 ? m_panels.Client->ClientHeight() - kPaneTop : kPaneTop);
}

void TpnlLayOut_H::ActShowWformExecute() {
  const QAction *show = NamedAction("ActShowWform");
  if (!m_panels.Client || !show) return;
  SetControlVisible(m_panels.PnlWformMain, show->isChecked());
  if (show->isChecked()) SetControlTop(m_panels.PnlWformMain, kPaneTop);
  // The height is stored after showing and after hiding alike.
  StoreBottomPanelHeight();
}
