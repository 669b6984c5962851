/*
 * Runs one half of the docked layout, from the choice of members to the placing of their windows.
 * SetMembers records what each slot should hold, ApplySlotVisibility shows the matching panels and
 * splitters, and ExecuteLayout then creates missing windows, sizes the panels and docks the
 * contents. The member list is the wanted state, while the slot windows are a snapshot of what is
 * really parented there. Splitter moves turn sizes into percentages, and host resizes turn the
 * percentages back into sizes.
 */
#include "shell/layout/TpnlLayOut_Base.h"

#include "foundation/TQzLang.h"
#include "platform/panels/IDockedPane.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "shell/layout/ILayoutMainWindow.h"
#include "shell/layout/TpnlLayOut_H.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

#include <algorithm>

namespace {

size_t indexOf(LayoutMember member) { return static_cast<size_t>(member); }

// The members the layout creates on demand; the note window always exists.
bool createdOnDemand(LayoutMember member) {
  return member == LayoutMember::SubtitleEditor || member == LayoutMember::Dictionary ||
         member == LayoutMember::SubtitleViewer;
}

}  // namespace

TpnlLayOut_Base::TpnlLayOut_Base(QObject *owner) : QObject(owner) {}

void TpnlLayOut_Base::Bind(TAlignPanel *host, TAlignPanel *column, TAlignPanel *slot1,
                           TAlignPanel *slot2, TAlignPanel *slot3, TRxSplitter *columnSplitter,
                           TRxSplitter *rowSplitter, IDockedPane *note, IDockedPane *editor,
                           IDockedPane *dict, IDockedPane *viewer) {
  host_ = host;
  column_ = column;
  slots_ = {slot1, slot2, slot3};
  columnSplitter_ = columnSplitter;
  rowSplitter_ = rowSplitter;
  // The order must follow the LayoutMember values, since the enum value is the index. Entry 0
  // stays null, so looking up None yields no window.
  windows_ = {nullptr, note, editor, dict, viewer};
  // The panels may outlive this half.
  const QPointer<TpnlLayOut_Base> self(this);
  // The handlers hold a guarded pointer, which Qt clears when this object is destroyed; a later
  // resize or splitter move then does nothing.
  if (host_)
    host_->OnResize = [self] {
      if (self) self->FitToHost();
    };
  if (columnSplitter_)
    columnSplitter_->OnPosChanged = [self] {
      if (self) self->ColumnSplitterMoved();
    };
  if (rowSplitter_)
    rowSplitter_->OnPosChanged = [self] {
      if (self) self->RowSplitterMoved();
    };
}

void TpnlLayOut_Base::SetMemberWindow(LayoutMember member, IDockedPane *window) {
  if (member != LayoutMember::None) windows_[indexOf(member)] = window;
}

void TpnlLayOut_Base::MapLayoutName(const QAction *) {}

// Going from Note and SubtitleEditor to SubtitleEditor alone undocks Note and leaves the editor
// where it is until DockAllMembers moves it. The release has to come before the assignment because
// it walks the old members. Slot visibility does not change here.
void TpnlLayOut_Base::SetMembers(LayoutMember m1, LayoutMember m2, LayoutMember m3) {
  const TSlotMembers next{m1, m2, m3};
  ReleaseMembers(next);
  members_ = next;
}

void TpnlLayOut_Base::ReleaseMembers(const TSlotMembers &kept) {
  for (LayoutMember member : members_) {
    if (member != LayoutMember::None && std::find(kept.begin(), kept.end(), member) == kept.end())
      DockMember(member, nullptr);
  }
}

// Expects the members and slot visibility to be set already. An exception skips the remaining
// steps but does not leave this method, so the controller still goes on to the other half.
void TpnlLayOut_Base::ExecuteLayout() {
  if (!host_) return;
  try {
    QCoreApplication::processEvents();
    CreateAndShowMembers();
    FitToHost();
    DockAllMembers();
    KeepSplitterOrder();
  } catch (...) {
    QApplication::beep();
  }
}

// The first pass runs the show command for members that have no window yet. The second looks the
// windows up again, so a window handed over through SetMemberWindow during the first pass is
// included. Note takes part in neither pass.
void TpnlLayOut_Base::CreateAndShowMembers() {
  ILayoutMainWindow *window = Controller ? Controller->MainWindow() : nullptr;
  if (!window) return;
  for (LayoutMember member : members_)
    if (createdOnDemand(member) && !WindowOfMember(member)) window->RunShowCommand(member);
  for (LayoutMember member : members_)
    if (createdOnDemand(member) && WindowOfMember(member)) window->RunShowCommand(member);
}

void TpnlLayOut_Base::DockAllMembers() {
  RefreshSlotWindows();
  for (size_t slot = 0; slot < members_.size(); ++slot)
    if (members_[slot] != LayoutMember::None) DockMember(members_[slot], slots_[slot]);
  RefreshSlotWindows();
}

// Splitters at the near edge go behind the control they size in the
// alignment order, so each stays right beside its control.
void TpnlLayOut_Base::KeepSplitterOrder() {
  if (ControlVisible(columnSplitter_)) SetControlLeft(columnSplitter_, 0);
  if (ControlVisible(rowSplitter_)) SetControlTop(rowSplitter_, 0);
}

// Makes the panels match the members. With members in slots 1 and 3 only, the row splitter is
// hidden, slot 3 fills the column, and the column stays at the right edge behind its splitter.
// With slot 1 empty, the column fills the host.
void TpnlLayOut_Base::ApplySlotVisibility() {
  if (!host_) return;
  RefreshSlotWindows();
  for (size_t slot = 0; slot < slots_.size(); ++slot)
    SetControlVisible(slots_[slot], members_[slot] != LayoutMember::None);
  const bool slot1 = ControlVisible(slots_[0]);
  const bool slot2 = ControlVisible(slots_[1]);
  const bool slot3 = ControlVisible(slots_[2]);
  SetControlVisible(rowSplitter_, slot2 && slot3);
  if (slot2 && slot3) SetControlTop(rowSplitter_, 0);
  SetControlVisible(column_,
                    members_[1] != LayoutMember::None || members_[2] != LayoutMember::None);
  const bool columnSplitter = ControlVisible(column_) && slot1;
  SetControlVisible(columnSplitter_, columnSplitter);
  if (columnSplitter) SetControlLeft(columnSplitter_, 0);
  // Must follow the visibility changes, because the limits are planned from which panels and
  // splitters are visible.
  ApplyConstraints();
  SetAlign(slots_[2], slot2 ? TAlign::Bottom : TAlign::Client);
  SetAlign(column_, slot1 ? TAlign::Right : TAlign::Client);
}

void TpnlLayOut_Base::FitToHost() {
  if (!host_) return;
  // Limits for the new host size first: sizes set below go through them.
  ApplyConstraints();
  // With a host client width of 1003, a splitter of 3 and 25 percent, the column gets 1000 * 25 /
  // 100 = 250 pixels. Without a visible splitter the column has no share to compute, as at most
  // one side is in use.
  if (ControlVisible(columnSplitter_))
    SetControlWidth(column_,
                    PartOf(host_->ClientWidth() - columnSplitter_->width(), ColumnPercent));
  if (ControlVisible(rowSplitter_))
    SetControlHeight(slots_[2],
                     PartOf(column_->ClientHeight() - rowSplitter_->height(), RowPercent));
  // Planned once more from the sizes as they stand after the column and slot 3 were set.
  ApplyConstraints();
}

void TpnlLayOut_Base::ApplyConstraints() {
  if (!host_) return;
  TConstraintInput in;
  in.slot1 = MinSizeOf(members_[0]);
  in.slot2 = MinSizeOf(members_[1]);
  in.slot3 = MinSizeOf(members_[2]);
  in.slot1Visible = ControlVisible(slots_[0]);
  in.columnVisible = ControlVisible(column_);
  in.columnSplitterVisible = ControlVisible(columnSplitter_);
  in.rowSplitterVisible = ControlVisible(rowSplitter_);
  in.hostClientWidth = host_->ClientWidth();
  in.columnClientHeight = column_->ClientHeight();
  in.columnSplitterWidth = columnSplitter_->width();
  const TConstraintPlan plan = PlanConstraints(in);
  SetConstraints(slots_[0], plan.slot1);
  SetConstraints(slots_[1], plan.slot2);
  SetConstraints(slots_[2], plan.slot3);
  SetConstraints(column_, plan.column);
  SetConstraints(host_, plan.host);
}

// A null parent takes the member out of its slot. A member without a window is skipped, so a
// layout can name windows that do not exist yet.
void TpnlLayOut_Base::DockMember(LayoutMember member, QWidget *parent) {
  IDockedPane *window = WindowOfMember(member);
  if (!window) return;
  QWidget *content = window->ContentPanel();
  // Read before Dock, which may change the parent; the comparison below tells the window whether
  // its content was already in the requested place.
  QWidget *oldParent = content ? content->parentWidget() : nullptr;
  // A docked content panel fills its slot.
  if (content && parent) SetAlign(content, TAlign::Client);
  if (content) SetLanguageOwner(content, window->Self());
  window->Dock(parent);
  window->After_changeparent(oldParent == parent);
}

bool TpnlLayOut_Base::IsMember(LayoutMember member) const {
  return member != LayoutMember::None &&
         std::find(members_.begin(), members_.end(), member) != members_.end();
}

TAlignPanel *TpnlLayOut_Base::SlotPanelOf(LayoutMember member) const {
  // Empty slots hold None, so without this check None would match the first empty slot.
  if (member == LayoutMember::None) return nullptr;
  for (size_t slot = 0; slot < members_.size(); ++slot)
    if (members_[slot] == member) return slots_[slot];
  return nullptr;
}

IDockedPane *TpnlLayOut_Base::WindowOfMember(LayoutMember member) const {
  return windows_[indexOf(member)];
}

bool TpnlLayOut_Base::IsEmpty() const {
  return std::all_of(members_.begin(), members_.end(),
                     [](LayoutMember member) { return member == LayoutMember::None; });
}

// Trusts the actual parent rather than the member list: a member whose content is elsewhere, or
// that has no window, leaves its slot entry null.
void TpnlLayOut_Base::RefreshSlotWindows() {
  for (size_t slot = 0; slot < members_.size(); ++slot) {
    IDockedPane *window = WindowOfMember(members_[slot]);
    QWidget *content = window ? window->ContentPanel() : nullptr;
    const bool inSlot = content && slots_[slot] && content->parentWidget() == slots_[slot];
    slotWindows_[slot] = inSlot ? window : nullptr;
  }
}

// The share is taken of the width without the splitter, the same base FitToHost uses, so the two
// agree. A column of 200 in a host of 803 with a splitter of 3 gives 200 * 100 / 800 = 25.
void TpnlLayOut_Base::ColumnSplitterMoved() {
  ColumnPercent =
      PercentOf(column_->width(), host_->ClientWidth() - columnSplitter_->width(), ColumnPercent);
  RefreshSlotWindows();
}

// Works on slot 3, the lower pane, so RowPercent is the share of the column height below the
// splitter.
void TpnlLayOut_Base::RowSplitterMoved() {
  RowPercent =
      PercentOf(slots_[2]->height(), column_->ClientHeight() - rowSplitter_->height(), RowPercent);
  RefreshSlotWindows();
}

TMemberMinSize TpnlLayOut_Base::MinSizeOf(LayoutMember member) const {
  return MinSizes[indexOf(member)];
}

TpnlLayOutA::TpnlLayOutA(TpnlLayOut_H *controller) : TpnlLayOut_Base(controller) {
  Controller = controller;
}

void TpnlLayOutA::MapLayoutName(const QAction *action) {
  const QString rest = LayoutNameRest(action ? action->objectName() : QString());
  // A name that matches no layout yields three empty slots, and SetMembers then undocks whatever
  // this half held.
  const TSlotMembers members = HalfAMembers(rest).value_or(TSlotMembers{});
  SetMembers(members[0], members[1], members[2]);
}

TpnlLayOutB::TpnlLayOutB(TpnlLayOut_H *controller) : TpnlLayOut_Base(controller) {
  Controller = controller;
}

void TpnlLayOutB::MapLayoutName(const QAction *) {
  SetMembers(LayoutMember::None, LayoutMember::None, LayoutMember::None);
}
