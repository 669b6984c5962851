// The main window's handlers of the layout commands, its resize and move, and
// its splitters.
#include "shell/layout/TpnlLayOut_H.h"

#include "platform/panels/IDockedPane.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "shell/layout/ILayoutMainWindow.h"
#include "shell/layout/TpnlLayOut_Base.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAction>
#include <QPointer>

void TpnlLayOut_H::WireSplitters() {
  // The panels may outlive the controller.
  const QPointer<TpnlLayOut_H> self(this);
  const auto changing = [self](void (TpnlLayOut_H::*handler)(int, bool &)) {
    return [self, handler](int offset, bool &allow) {
      if (self) (self.data()->*handler)(offset, allow);
    };
  };
  const auto changed = [self](void (TpnlLayOut_H::*handler)()) {
    return [self, handler] {
      if (self) (self.data()->*handler)();
    };
  };
  for (TRxSplitter *film : {panels_.SplitPnlFilm, panels_.SplitPnlFilmB}) {
    film->OnPosChanging = changing(&TpnlLayOut_H::SplitPnlFilmPosChanging);
    film->OnPosChanged = changed(&TpnlLayOut_H::SplitPnlFilmPosChanged);
  }
  panels_.splitPnlLeft->OnPosChanging = changing(&TpnlLayOut_H::splitPnlLeftPosChanging);
  panels_.splitPnlLeft->OnPosChanged = changed(&TpnlLayOut_H::splitPnlLeftPosChanged);
  panels_.Spit_PnlAB->OnPosChanged = changed(&TpnlLayOut_H::Spit_PnlABPosChanged);
  panels_.spitBaseCtrl->OnPosChanged = changed(&TpnlLayOut_H::spitBaseCtrlPosChanged);
  panels_.spitBaseCtrlL->OnPosChanged = changed(&TpnlLayOut_H::spitBaseCtrlLPosChanged);
}

bool TpnlLayOut_H::OnHold() const { return !window_ || window_->HandlersOnHold(); }

void TpnlLayOut_H::ActLout_NoteExecute(QAction *sender) {
  if (!OnHold()) ExecuteLayoutAction(sender);
}

void TpnlLayOut_H::FormResize() {
  if (!OnHold()) RefreshSlotWindows();
}

void TpnlLayOut_H::WMMove() {
  if (!OnHold() && window_->StartupDone()) RefreshSlotWindows();
}

void TpnlLayOut_H::splitPnlLeftPosChanged() {
  if (!OnHold()) RefreshSlotWindows();
}

void TpnlLayOut_H::SplitPnlFilmPosChanged() {
  if (OnHold()) return;
  RefreshSlotWindows();
  if (!ControlVisible(panels_.PanelFilm)) return;
  const int right = panels_.PanelRight->width();
  RightPanelPercent = PercentOf(right, panels_.PanelFilm->width() + right, RightPanelPercent);
}

void TpnlLayOut_H::Spit_PnlABPosChanged() {
  if (OnHold()) return;
  RefreshSlotWindows();
  LowerHalfPercent = PercentOf(panels_.PnlB->height(),
                               panels_.PnlAB_Base->ClientHeight() - panels_.Spit_PnlAB->height(),
                               LowerHalfPercent);
}

void TpnlLayOut_H::spitBaseCtrlPosChanged() {
  if (!OnHold()) StoreBottomPanelHeight();
}

void TpnlLayOut_H::StoreBottomPanelHeight() {
  RefreshSlotWindows();
  if (project_) project_->Record.BottomPanelHeight = panels_.panelBotmBase->height();
}

void TpnlLayOut_H::spitBaseCtrlLPosChanged() {
  if (!OnHold()) window_->FitSubtitleBarWidth();
}

void TpnlLayOut_H::SplitPnlFilmPosChanging(int offset, bool &allow) {
  if (!OnHold()) allow = FilmSplitterAllows(offset, panels_.PanelFilm->width());
}

void TpnlLayOut_H::splitPnlLeftPosChanging(int offset, bool &allow) {
  if (!OnHold()) allow = LeftSplitterAllows(offset, panels_.PanelFilm->width());
}

void TpnlLayOut_H::ActLoutO_opt_showFmCaptionExecute() {
  const QAction *option = NamedAction("ActLoutO_opt_showFmCaption");
  const bool on = option && option->isChecked();
  for (LayoutMember member : {LayoutMember::Note, LayoutMember::SubtitleEditor,
                              LayoutMember::Dictionary, LayoutMember::SubtitleViewer})
    if (IDockedPane *window = HalfA().WindowOfMember(member)) window->ShowCaptionBar(on);
  RefreshSlotWindows();
}

void TpnlLayOut_H::ActLoutO_NotePnl_NoteExecute(int tag) {
  if (project_) project_->NotePaneMode = tag;
  if (window_) window_->ApplyNotePaneChoice(tag);
}
