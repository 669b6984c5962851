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

// Each splitter callback goes through one of two adapters, so the test that the controller still
// exists is written once for each signature. The splitters are used without a null test: m_panels
// must be filled before this runs.
void TpnlLayOut_H::WireSplitters() {
  // The panels may outlive the controller.
  const QPointer<TpnlLayOut_H> self(this);
  // The allow flag travels by reference to the handler; once the controller is gone it keeps the
  // value the splitter gave it.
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
  for (TRxSplitter *film : {m_panels.SplitPnlFilm, m_panels.SplitPnlFilmB}) {
    film->OnPosChanging = changing(&TpnlLayOut_H::SplitPnlFilmPosChanging);
    film->OnPosChanged = changed(&TpnlLayOut_H::SplitPnlFilmPosChanged);
  }
  m_panels.splitPnlLeft->OnPosChanging = changing(&TpnlLayOut_H::splitPnlLeftPosChanging);
  m_panels.splitPnlLeft->OnPosChanged = changed(&TpnlLayOut_H::splitPnlLeftPosChanged);
  m_panels.Spit_PnlAB->OnPosChanged = changed(&TpnlLayOut_H::Spit_PnlABPosChanged);
  m_panels.spitBaseCtrl->OnPosChanged = changed(&TpnlLayOut_H::spitBaseCtrlPosChanged);
  m_panels.spitBaseCtrlL->OnPosChanged = changed(&TpnlLayOut_H::spitBaseCtrlLPosChanged);
}

// A missing window counts as on hold, so code past this test may use m_window without a null
// check.
bool TpnlLayOut_H::OnHold() const { return !m_window || m_window->HandlersOnHold(); }

void TpnlLayOut_H::ActLout_NoteExecute(QAction *sender) {
  if (!OnHold()) ExecuteLayoutAction(sender);
}

void TpnlLayOut_H::FormResize() {
  if (!OnHold()) RefreshSlotWindows();
}

void TpnlLayOut_H::WMMove() {
  if (!OnHold() && m_window->StartupDone()) RefreshSlotWindows();
}

void TpnlLayOut_H::splitPnlLeftPosChanged() {
  if (!OnHold()) RefreshSlotWindows();
}

void TpnlLayOut_H::SplitPnlFilmPosChanged() {
  if (OnHold()) return;
  RefreshSlotWindows();
  // With the picture hidden the right panel fills the width, and storing that would lose the share
  // kept for the next picture. A picture 600 wide beside a right panel 400 wide gives 400 of 1000;
  // the splitter's own width isn't counted.
  if (!ControlVisible(m_panels.PanelFilm)) return;
  const int right = m_panels.PanelRight->width();
  RightPanelPercent = PercentOf(right, m_panels.PanelFilm->width() + right, RightPanelPercent);
}

void TpnlLayOut_H::Spit_PnlABPosChanged() {
  if (OnHold()) return;
  RefreshSlotWindows();
  // The splitter's height comes off first: with a base of 610, a splitter of 10 and B at 240, B
  // holds 240 of 600.
  LowerHalfPercent = PercentOf(m_panels.PnlB->height(),
                               m_panels.PnlAB_Base->ClientHeight() - m_panels.Spit_PnlAB->height(),
                               LowerHalfPercent);
}

void TpnlLayOut_H::spitBaseCtrlPosChanged() {
  if (!OnHold()) StoreBottomPanelHeight();
}

// Has no hold test of its own: the splitter handler tests before calling, while
// ActShowWformExecute calls it in either state.
void TpnlLayOut_H::StoreBottomPanelHeight() {
  RefreshSlotWindows();
  if (m_project) m_project->Record.BottomPanelHeight = m_panels.panelBotmBase->height();
}

void TpnlLayOut_H::spitBaseCtrlLPosChanged() {
  if (!OnHold()) m_window->FitSubtitleBarWidth();
}

void TpnlLayOut_H::SplitPnlFilmPosChanging(int offset, bool &allow) {
  if (!OnHold()) allow = FilmSplitterAllows(offset, m_panels.PanelFilm->width());
}

void TpnlLayOut_H::splitPnlLeftPosChanging(int offset, bool &allow) {
  if (!OnHold()) allow = LeftSplitterAllows(offset, m_panels.PanelFilm->width());
}

// A missing option action counts as unchecked, so the captions go off; members without a window
// are skipped.
void TpnlLayOut_H::ActLoutO_opt_showFmCaptionExecute() {
  const QAction *option = NamedAction("ActLoutO_opt_showFmCaption");
  const bool on = option && option->isChecked();
  for (LayoutMember member : {LayoutMember::Note, LayoutMember::SubtitleEditor,
                              LayoutMember::Dictionary, LayoutMember::SubtitleViewer})
    if (IDockedPane *window = HalfA().WindowOfMember(member)) window->ShowCaptionBar(on);
  RefreshSlotWindows();
}

// Runs even while the window is on hold. The project and the window are tested separately, so
// either step works without the other.
void TpnlLayOut_H::ActLoutO_NotePnl_NoteExecute(int tag) {
  if (m_project) m_project->NotePaneMode = tag;
  if (m_window) m_window->ApplyNotePaneChoice(tag);
}
