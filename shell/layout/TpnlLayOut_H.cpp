#include "shell/layout/TpnlLayOut_H.h"

#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "shell/layout/ILayoutMainWindow.h"
#include "shell/layout/TpnlLayOut_Base.h"

#include <QAction>
#include <QCoreApplication>
#include <QScopedValueRollback>

TpnlLayOut_H::TpnlLayOut_H(QObject *owner)
    : QObject(owner), halfA_(new TpnlLayOutA(this)), halfB_(new TpnlLayOutB(this)) {}

TpnlLayOut_H::~TpnlLayOut_H() = default;

void TpnlLayOut_H::SetMainForm(ILayoutMainWindow *window, const TMainLayoutPanels &panels) {
  window_ = window;
  panels_ = panels;
  WireSplitters();
}

void TpnlLayOut_H::BindHalves(IDockedPane *note, IDockedPane *editor, IDockedPane *dict,
                              IDockedPane *viewer) {
  const auto bind = [&](TpnlLayOut_Base *half, const TLayoutHalfPanels &p) {
    half->Bind(p.Host, p.Column, p.Slot1, p.Slot2, p.Slot3, p.ColumnSplitter, p.RowSplitter, note,
               editor, dict, viewer);
  };
  bind(halfA_, panels_.HalfA);
  bind(halfB_, panels_.HalfB);
  RefreshSlotWindows();
}

void TpnlLayOut_H::CollectLayoutActions(const QList<QAction *> &actionList) {
  actions_ = actionList;
  LayoutActions.clear();
  for (QAction *action : actionList)
    if (action->property(kCategoryProperty).toString() == QLatin1String(kLayoutCategory))
      LayoutActions.append(action);
}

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
  QScopedValueRollback<bool> busy(Busy, true);
  CurrentLayoutAction = action;
  action->setChecked(true);
  ApplyLayoutAction(action);
  ExecuteBothHalves();
  // Docking moves windows under new parents, and the keys are bound per window.
  if (window_) window_->ReRegisterHotkeys();
}

void TpnlLayOut_H::ApplyLayoutAction(QAction *action) {
  if (!action || !panels_.Client) return;
  const std::optional<TCrossMembers> cross = CrossMembers(LayoutNameRest(action->objectName()));
  if (cross) {
    halfA_->SetMembers(cross->halfA[0], cross->halfA[1], cross->halfA[2]);
    halfB_->SetMembers(cross->halfB[0], cross->halfB[1], cross->halfB[2]);
  } else {
    halfA_->MapLayoutName(action);
    halfB_->MapLayoutName(action);
  }
  ShowLowerHalf(cross.has_value() || !halfB_->IsEmpty());
  halfA_->ApplySlotVisibility();
  halfB_->ApplySlotVisibility();
  const bool stacked = !halfB_->IsEmpty() || ControlVisible(halfA_->RowSplitter());
  if (stacked && window_ && window_->MediaHasVideo()) {
    // The subtitle bar goes under the video to save height.
    CheckAction("ActLoutO_Wform_srtBar_FilmBtm");
    ActLoutO_Wform_srtBar_FilmBtmExecute();
  }
}

QAction *TpnlLayOut_H::FindLayoutAction(const QString &name) const {
  for (QAction *action : LayoutActions)
    if (action->objectName().compare(name, Qt::CaseInsensitive) == 0) return action;
  if (name.compare(QLatin1String(kDefaultLayoutAction), Qt::CaseInsensitive) == 0) return nullptr;
  return FindLayoutAction(QLatin1String(kDefaultLayoutAction));
}

void TpnlLayOut_H::ShowMember(LayoutMember member) {
  for (TpnlLayOut_Base *half : Halves())
    if (half->WindowOfMember(member) && half->IsMember(member))
      half->DockMember(member, half->SlotPanelOf(member));
}

void TpnlLayOut_H::ShowLowerHalf(bool show) {
  if (!panels_.Client) return;
  SetControlVisible(panels_.PanelRight_B, show);
  SetControlVisible(panels_.PnlB, show);
  SetControlVisible(panels_.Spit_PnlAB, show);
  SetAlign(panels_.PanelRight_B, ControlVisible(panels_.PnlBMid) ? TAlign::Right : TAlign::Client);
  if (show) {
    // Above the lower half in the bottom edge's order, whatever its height.
    SetControlTop(panels_.Spit_PnlAB, 0);
    const int free = panels_.PnlAB_Base->ClientHeight() - panels_.Spit_PnlAB->height();
    SetControlHeight(panels_.PnlB, PartOf(free, LowerHalfPercent));
  }
  QCoreApplication::processEvents();
}

void TpnlLayOut_H::ApplyRightPanelWidth() {
  if (!panels_.Client) return;
  int width = panels_.PnlA->ClientWidth();
  if (ControlVisible(panels_.PanelLeft))
    width = width + panels_.splitPnlLeft->width() - panels_.PanelLeft->width();
  SetControlWidth(panels_.PanelRight, PartOf(width, RightPanelPercent));
}

void TpnlLayOut_H::RefreshSlotWindows() {
  for (TpnlLayOut_Base *half : Halves()) half->RefreshSlotWindows();
}

void TpnlLayOut_H::ExecuteBothHalves() {
  halfA_->ExecuteLayout();
  halfB_->ExecuteLayout();
}

QString TpnlLayOut_H::CurrentLayoutName() const {
  return CurrentLayoutAction ? CurrentLayoutAction->objectName()
                             : QString::fromLatin1(kDefaultLayoutAction);
}

std::array<qint32, 6> TpnlLayOut_H::PaneSizes() const {
  return {LowerHalfPercent,   RightPanelPercent,     halfA_->ColumnPercent,
          halfA_->RowPercent, halfB_->ColumnPercent, halfB_->RowPercent};
}

void TpnlLayOut_H::SetPaneSizes(const std::array<qint32, 6> &sizes) {
  LowerHalfPercent = ClampPercent(sizes[0]);
  RightPanelPercent = ClampPercent(sizes[1]);
  halfA_->ColumnPercent = ClampPercent(sizes[2]);
  halfA_->RowPercent = ClampPercent(sizes[3]);
  halfB_->ColumnPercent = ClampPercent(sizes[4]);
  halfB_->RowPercent = ClampPercent(sizes[5]);
  // The halves follow at their next layout; the right panel has no other
  // step that applies its percentage.
  ApplyRightPanelWidth();
}

void TpnlLayOut_H::RunLayoutAction(const QString &name) {
  ExecuteLayoutAction(FindLayoutAction(name));
}

void TpnlLayOut_H::RestoreStartupLayout(const QString &layoutName, int notePaneChoice) {
  CurrentLayoutAction = FindLayoutAction(layoutName);
  if (CurrentLayoutAction) CurrentLayoutAction->setChecked(true);
  constexpr const char *kNotePaneActions[] = {"ActLoutO_NotePnl_Note", "ActLoutO_NotePnl_Dcta",
                                              "ActLoutO_NotePnl_Both"};
  const int choice = notePaneChoice >= 0 && notePaneChoice < 3 ? notePaneChoice : 0;
  CheckAction(kNotePaneActions[choice]);
  if (window_) window_->ApplyNotePaneChoice(choice);
  if (panels_.Client) {
    SetControlVisible(panels_.HalfA.ColumnSplitter, false);
    SetControlVisible(panels_.HalfA.RowSplitter, false);
  }
  QCoreApplication::processEvents();
}

TpnlLayOut_Base &TpnlLayOut_H::HalfA() const { return *halfA_; }

TpnlLayOut_Base &TpnlLayOut_H::HalfB() const { return *halfB_; }

std::array<TpnlLayOut_Base *, 2> TpnlLayOut_H::Halves() const { return {halfA_, halfB_}; }

QAction *TpnlLayOut_H::NamedAction(const char *name) const {
  for (QAction *action : actions_)
    if (action->objectName() == QLatin1String(name)) return action;
  return nullptr;
}

void TpnlLayOut_H::CheckAction(const char *name) {
  if (QAction *action = NamedAction(name)) action->setChecked(true);
}
