#pragma once

// The scrolling rich edit of a time-linked pane as model code sees it: its
// scroll positions around a recolouring, the learner's drag of a scroll bar
// and the loading flag its owner sets while a file goes in. The widget
// (TTntRich_Rx_Scroll) implements it; tests fake it. Main thread only.
class IRxScrollView {
 public:
  virtual ~IRxScrollView() = default;
  virtual void SaveScrollPos() = 0;
  // Both bars as saved; the horizontal one only without word wrap.
  virtual void RestoreScrollPos() = 0;
  // Off: the widget neither paints nor lays out until it is switched on again.
  virtual void SetRedraw(bool on) = 0;
  virtual void Invalidate() = 0;
  // The learner holds the thumb, or moved a bar to its top or bottom.
  virtual bool UserScrolling() const = 0;
  virtual bool Loading() const = 0;
  virtual void SetLoading(bool on) = 0;
};
