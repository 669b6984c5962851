#pragma once

#include "shell/layout/LayoutRules.h"

#include <QObject>

#include <array>

class IDockedPane;
class QAction;
class QWidget;
class TAlignPanel;
class TRxSplitter;
class TpnlLayOut_H;

// One half of the docked layout: a host panel with three slots. Slot 1 fills
// the host left of the column; the column holds slot 2 above slot 3, with a
// column splitter before it and a row splitter between the two. Which member
// window goes into which slot comes from the layout name; the proportions are
// percentages of the host, recomputed on every host resize. Main thread only.
class TpnlLayOut_Base : public QObject {
 public:
  explicit TpnlLayOut_Base(QObject *owner = nullptr);

  // Stores the panels and member windows (any may be null) and binds the
  // host's resize and the splitters' moves to this half.
  void Bind(TAlignPanel *host, TAlignPanel *column, TAlignPanel *slot1, TAlignPanel *slot2,
            TAlignPanel *slot3, TRxSplitter *columnSplitter, TRxSplitter *rowSplitter,
            IDockedPane *note, IDockedPane *editor, IDockedPane *dict, IDockedPane *viewer);
  // Hands over a member window created later.
  void SetMemberWindow(LayoutMember member, IDockedPane *window);

  // Sets the slot members for a layout action; this base maps nothing.
  virtual void MapLayoutName(const QAction *action);
  // Hides the current members that are not among the new ones, then takes them.
  void SetMembers(LayoutMember m1, LayoutMember m2, LayoutMember m3);
  // Creates and shows missing members, fits the slots and docks the members.
  // An error of a member window beeps and stops this half's layout.
  void ExecuteLayout();
  void ApplySlotVisibility();
  // The host's resize handler: sizes the column and slot 3 from the percentages.
  void FitToHost();
  void ApplyConstraints();
  void DockMember(LayoutMember member, QWidget *parent);
  bool IsMember(LayoutMember member) const;
  TAlignPanel *SlotPanelOf(LayoutMember member) const;  // null when not a member
  IDockedPane *WindowOfMember(LayoutMember member) const;
  bool IsEmpty() const;
  // Records which member window's content sits in each slot now.
  void RefreshSlotWindows();
  // The splitters' moved handlers: the percentages follow the new sizes.
  void ColumnSplitterMoved();
  void RowSplitterMoved();

  const TSlotMembers &Members() const { return members_; }
  IDockedPane *SlotWindow(int slot) const { return slotWindows_[slot]; }  // slot 0-2
  TAlignPanel *Host() const { return host_; }
  TAlignPanel *Column() const { return column_; }
  TAlignPanel *SlotPanel(int slot) const { return slots_[slot]; }  // slot 0-2
  TRxSplitter *ColumnSplitter() const { return columnSplitter_; }
  TRxSplitter *RowSplitter() const { return rowSplitter_; }

  int ColumnPercent = 50;
  int RowPercent = 50;
  TMemberMinSizes MinSizes = DefaultMemberMinSizes();

 protected:
  TpnlLayOut_H *Controller = nullptr;

 private:
  void ReleaseMembers(const TSlotMembers &kept);
  void CreateAndShowMembers();
  void DockAllMembers();
  void KeepSplitterOrder();
  TMemberMinSize MinSizeOf(LayoutMember member) const;

  TAlignPanel *host_ = nullptr;
  TAlignPanel *column_ = nullptr;
  std::array<TAlignPanel *, 3> slots_{};
  TRxSplitter *columnSplitter_ = nullptr;
  TRxSplitter *rowSplitter_ = nullptr;
  std::array<IDockedPane *, 5> windows_{};  // indexed by LayoutMember
  TSlotMembers members_{};
  std::array<IDockedPane *, 3> slotWindows_{};
};

// The half right of the video: the layout table's half-A members.
class TpnlLayOutA : public TpnlLayOut_Base {
 public:
  explicit TpnlLayOutA(TpnlLayOut_H *controller);
  void MapLayoutName(const QAction *action) override;
};

// The half below the video: only the two cross layouts use it, and those are
// set by the controller, so every name maps to three empty slots.
class TpnlLayOutB : public TpnlLayOut_Base {
 public:
  explicit TpnlLayOutB(TpnlLayOut_H *controller);
  void MapLayoutName(const QAction *action) override;
};
