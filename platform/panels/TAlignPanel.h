#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

class QChildEvent;

// A panel that places its aligned child controls the way the forms were
// designed: first the top-aligned ones from the top edge down, then bottom,
// left and right, each along its edge, and the client-aligned ones fill the
// rest. Among controls of one edge the one nearer that edge (by its current
// position) comes first; ties keep creation order for top and left, and put
// the later control nearer the edge for bottom and right. Moving a control
// (say a splitter to the left edge) therefore changes its place in the order.
// Alignment runs at once whenever a child is shown, hidden, moved or resized,
// or the panel itself is resized; BeginUpdate/EndUpdate defer it and the
// painting. Main thread only.
class TAlignPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TAlignPanel(QWidget *parent = nullptr);

  // The resize handler of the form (one, as the forms bind it); runs after the
  // children are aligned to the new size.
  std::function<void()> OnResize;

  int ClientWidth() const { return width(); }
  int ClientHeight() const { return height(); }

  // A raised edge of `width` pixels inside the panel; aligned controls keep
  // inside it.
  void SetBevelWidth(int width);
  int BevelWidth() const { return bevelWidth_; }

  // Places the aligned children now (deferred while updates are locked).
  void AlignControls();
  // The part of the panel left for client-aligned controls.
  QRect ClientRemainder() const { return remainder_; }

  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updateCount_ > 0; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void childEvent(QChildEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  void alignOnce();
  void handleResize();

  int bevelWidth_ = 0;
  int updateCount_ = 0;
  bool alignPending_ = false;
  bool aligning_ = false;
  bool alignAgain_ = false;
  bool updatesWereEnabled_ = true;
  QSize handledSize_{-1, -1};
  QRect remainder_;
};
