/*
 * Coordinates the two layout halves and the panels around them when a layout action runs. The
 * action's name decides the members of each half; the lower half is then shown or hidden, the
 * slots are made visible, and both halves create and dock their windows. SetMainForm has to run
 * before BindHalves, which takes the panels stored there. Sizes are kept as percentages that can
 * be read out and restored as one array, and a startup path selects a layout without executing it.
 */
#include "shell/layout/TpnlLayOut_H.h"

#include "foundation/UpwardServices.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "shell/layout/ILayoutMainWindow.h"
#include "shell/layout/TpnlLayOut_Base.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAction>
#include <QCoreApplication>

// Both halves are QObject children of the controller, so Qt deletes them with it and the
// destructor needs no code for them.
TpnlLayOut_H::TpnlLayOut_H(QObject *owner)
    : QObject(owner), m_halfA(new TpnlLayOutA(this)), m_halfB(new TpnlLayOutB(this)) {}

TpnlLayOut_H::~TpnlLayOut_H() = default;

void TpnlLayOut_H::SetMainForm(ILayoutMainWindow *window, const TMainLayoutPanels &panels) {
  m_window = window;
  m_panels = panels;
  WireSplitters();
}

void TpnlLayOut_H::BindHalves(IDockedPane *note, IDockedPane *editor, IDockedPane *dict,
                              IDockedPane *viewer) {
  const auto bind = [&](TpnlLayOut_Base *half, const TLayoutHalfPanels &p) {
    half->Bind(p.Host, p.Column, p.Slot1, p.Slot2, p.Slot3, p.ColumnSplitter, p.RowSplitter, note,
               editor, dict, viewer);
  };
  bind(m_halfA, m_panels.HalfA);
  bind(m_halfB, m_panels.HalfB);
  RefreshSlotWindows();
}

// Keeps two lists: the full one, which NamedAction searches for option actions, and the filtered
// one, which FindLayoutAction searches.
void TpnlLayOut_H::CollectLayoutActions(const QList<QAction *> &actionList) {
  m_actions = actionList;
  LayoutActions.clear();
  for (QAction *action : actionList)
    if (action->property(kCategoryProperty).toString() == QLatin1String(kLayoutCategory))
      LayoutActions.append(action);
}

// Both halves receive the window, since either may hold the member in the next layout; the call
// itself docks nothing.
void TpnlLayOut_H::SetSubtitleEditor(IDockedPane *editor) {
  for (TpnlLayOut_Base *half : Halves())
    half->SetMemberWindow(LayoutMember::SubtitleEditor, editor);
}

void TpnlLayOut_H::SetDictWindow(IDockedPane *dict) {
  for (TpnlLayOut_Base *half : Halves()) half->SetMemberWindow(LayoutMember::Dictionary, dict);
}

void TpnlLayOut_H::SetSubtitleViewer(IDockedPane *viewer) {
  for (TpnlLayOut_Base *half : Halves())
    half->SetMemberWindow(LayoutMember::SubtitleViewer, viewer);
}

void TpnlLayOut_H::ExecuteLayoutAction(QAction *action) {
  if (!action) return;
  // Held until the method returns, which covers the steps below that process pending events and
  // could let other code run in between.
  BusyGuard busy(Busy);
  CurrentLayoutAction = action;
  action->setChecked(true);
  ApplyLayoutAction(action);
  ExecuteBothHalves();
  // Docking moves windows under new parents, and the keys are bound per window.
  if (m_window) m_window->ReRegisterHotkeys();
}

// Chooses members and visibility but docks none of the new members; ExecuteBothHalves does that
// afterwards. The two cross layouts set both halves directly. For other names half B maps to three
// empty slots, so the lower half is hidden.
void TpnlLayOut_H::ApplyLayoutAction(QAction *action) {
  if (!action || !m_panels.Client) return;
  const std::optional<TCrossMembers> cross = CrossMembers(LayoutNameRest(action->objectName()));
  if (cross) {
    m_halfA->SetMembers(cross->halfA[0], cross->halfA[1], cross->halfA[2]);
    m_halfB->SetMembers(cross->halfB[0], cross->halfB[1], cross->halfB[2]);
  } else {
    m_halfA->MapLayoutName(action);
    m_halfB->MapLayoutName(action);
  }
  ShowLowerHalf(cross.has_value() || !m_halfB->IsEmpty());
  m_halfA->ApplySlotVisibility();
  m_halfB->ApplySlotVisibility();
  // Counts as stacked when half B is in use or half A shows slot 2 above slot 3. This needs the
  // row splitter state that ApplySlotVisibility has just set.
  const bool stacked = !m_halfB->IsEmpty() || ControlVisible(m_halfA->RowSplitter());
  if (stacked && m_window && CurrentMediaHasVideo()) {
    // The subtitle bar goes under the video to save height.
    CheckAction("ActLoutO_Wform_srtBar_FilmBtm");
    ActLoutO_Wform_srtBar_FilmBtmExecute();
  }
}

// An unknown name falls back to the default layout through one further call. If the default itself
// is missing, that call returns null instead of recursing again.
QAction *TpnlLayOut_H::FindLayoutAction(const QString &name) const {
  for (QAction *action : LayoutActions)
    if (action->objectName().compare(name, Qt::CaseInsensitive) == 0) return action;
  if (name.compare(QLatin1String(kDefaultLayoutAction), Qt::CaseInsensitive) == 0) return nullptr;
  return FindLayoutAction(QLatin1String(kDefaultLayoutAction));
}

// Docks a window into the slot the current layout reserves for it, for example after it was
// created later. Halves that lack the window or do not list the member are left alone.
void TpnlLayOut_H::ShowMember(LayoutMember member) {
  for (TpnlLayOut_Base *half : Halves())
    if (half->WindowOfMember(member) && half->IsMember(member))
      half->DockMember(member, half->SlotPanelOf(member));
}

void TpnlLayOut_H::ShowLowerHalf(bool show) {
  if (!m_panels.Client) return;
  SetControlVisible(m_panels.PanelRight_B, show);
  SetControlVisible(m_panels.PnlB, show);
  SetControlVisible(m_panels.Spit_PnlAB, show);
  SetAlign(m_panels.PanelRight_B,
           ControlVisible(m_panels.PnlBMid) ? TAlign::Right : TAlign::Client);
  if (show) {
    // Above the lower half in the bottom edge's order, whatever its height.
    SetControlTop(m_panels.Spit_PnlAB, 0);
    // With a client height of 803, a splitter of 3 and a LowerHalfPercent of 40, the lower half
    // gets 800 * 40 / 100 = 320 pixels.
    const int free = m_panels.PnlAB_Base->ClientHeight() - m_panels.Spit_PnlAB->height();
    SetControlHeight(m_panels.PnlB, PartOf(free, LowerHalfPercent));
  }
  QCoreApplication::processEvents();
}

// With the left panel hidden, the percentage applies to the full client width of PnlA: 1000 pixels
// at 36 percent give 360.
void TpnlLayOut_H::ApplyRightPanelWidth() {
  if (!m_panels.Client) return;
  int width = m_panels.PnlA->ClientWidth();
  if (ControlVisible(m_panels.PanelLeft))
    width = width + m_panels.splitPnlLeft->width() - m_panels.PanelLeft->width();
  SetControlWidth(m_panels.PanelRight, PartOf(width, RightPanelPercent));
}

// With video, the right panel returns to the right edge at its percentage width. Without video it
// fills the space, so no width is computed and RightPanelPercent keeps its value for the next
// time.
void TpnlLayOut_H::ShowFilmPanel(bool video) {
  if (!m_panels.Client) return;
  if (video) {
    // The splitter goes left of the panel in the right edge's order.
    SetControlLeft(m_panels.SplitPnlFilm, 0);
    SetAlign(m_panels.PanelRight, TAlign::Right);
  }
  SetControlVisible(m_panels.PanelFilm, video);
  SetControlVisible(m_panels.SplitPnlFilm, video);
  if (video)
    ApplyRightPanelWidth();
  else
    SetAlign(m_panels.PanelRight, TAlign::Client);
  FollowFilmPanel();
}

void TpnlLayOut_H::RefreshSlotWindows() {
  for (TpnlLayOut_Base *half : Halves()) half->RefreshSlotWindows();
}

void TpnlLayOut_H::ExecuteBothHalves() {
  m_halfA->ExecuteLayout();
  m_halfB->ExecuteLayout();
}

QString TpnlLayOut_H::CurrentLayoutName() const {
  return CurrentLayoutAction ? CurrentLayoutAction->objectName()
                             : QString::fromLatin1(kDefaultLayoutAction);
}

// The order of the six values is shared with SetPaneSizes; changing one method without the other
// would restore percentages to the wrong panes.
std::array<qint32, 6> TpnlLayOut_H::PaneSizes() const {
  return {LowerHalfPercent,    RightPanelPercent,      m_halfA->ColumnPercent,
          m_halfA->RowPercent, m_halfB->ColumnPercent, m_halfB->RowPercent};
}

void TpnlLayOut_H::SetPaneSizes(const std::array<qint32, 6> &sizes) {
  // Out-of-range input is clamped, not rejected: 140 becomes 100 and -5 becomes 0.
  LowerHalfPercent = ClampPercent(sizes[0]);
  RightPanelPercent = ClampPercent(sizes[1]);
  m_halfA->ColumnPercent = ClampPercent(sizes[2]);
  m_halfA->RowPercent = ClampPercent(sizes[3]);
  m_halfB->ColumnPercent = ClampPercent(sizes[4]);
  m_halfB->RowPercent = ClampPercent(sizes[5]);
  // The halves follow at their next layout; the right panel has no other
  // step that applies its percentage.
  ApplyRightPanelWidth();
}

void TpnlLayOut_H::RunLayoutAction(const QString &name) {
  ExecuteLayoutAction(FindLayoutAction(name));
}

// Marks the startup layout as current and checked without docking anything; the layout takes
// effect when ExecuteLayoutAction runs. If neither the name nor the default is found, the current
// action is null and CurrentLayoutName reports the default name.
void TpnlLayOut_H::RestoreStartupLayout(const QString &layoutName, int notePaneChoice) {
  CurrentLayoutAction = FindLayoutAction(layoutName);
  if (CurrentLayoutAction) CurrentLayoutAction->setChecked(true);
  constexpr const char *kNotePaneActions[] = {"ActLoutO_NotePnl_Note", "ActLoutO_NotePnl_Dcta",
                                              "ActLoutO_NotePnl_Both"};
  // A choice outside 0-2 becomes 0, which keeps the array index valid and passes the same value to
  // the project and the window.
  const int choice = notePaneChoice >= 0 && notePaneChoice < 3 ? notePaneChoice : 0;
  CheckAction(kNotePaneActions[choice]);
  if (m_project) m_project->NotePaneMode = choice;
  if (m_window) m_window->ApplyNotePaneChoice(choice);
  if (m_panels.Client) {
    // Both splitters stay hidden until ApplySlotVisibility shows those that the chosen layout
    // needs.
    SetControlVisible(m_panels.HalfA.ColumnSplitter, false);
    SetControlVisible(m_panels.HalfA.RowSplitter, false);
  }
  QCoreApplication::processEvents();
}

TpnlLayOut_Base &TpnlLayOut_H::HalfA() const { return *m_halfA; }

TpnlLayOut_Base &TpnlLayOut_H::HalfB() const { return *m_halfB; }

std::array<TpnlLayOut_Base *, 2> TpnlLayOut_H::Halves() const { return {m_halfA, m_halfB}; }

// Matches letter case exactly, unlike FindLayoutAction, and returns null for an unknown name,
// which CheckAction ignores.
QAction *TpnlLayOut_H::NamedAction(const char *name) const {
  for (QAction *action : m_actions)
    if (action->objectName() == QLatin1String(name)) return action;
  return nullptr;
}

void TpnlLayOut_H::CheckAction(const char *name) {
  if (QAction *action = NamedAction(name)) action->setChecked(true);
}
