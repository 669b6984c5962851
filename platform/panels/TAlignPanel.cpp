/*
 * Lays out child widgets against the panel's edges in the order of kAlignOrder. AlignControls
 * guards and repeats alignOnce, which gathers the children of each edge and has place cut them one
 * by one from the free rectangle. Child events, resizes and bevel changes lead to AlignControls,
 * and BeginUpdate postpones it until the matching EndUpdate. A request that arrives during a pass
 * sets alignAgain_ instead of recursing.
 */
#include "platform/panels/TAlignPanel.h"

#include "platform/panels/ControlAlign.h"

#include <QChildEvent>
#include <QPainter>

#include <vector>

namespace {

constexpr TAlign kAlignOrder[] = {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Right,
                                  TAlign::Client};
// A resize handler that keeps resizing its own parent could realign forever;
// after this many extra passes the panel takes the layout as it stands.
constexpr int kMaxExtraPasses = 4;

// True when `control` goes before `placed` in the order of `align`: nearer
// its edge, as the forms' alignment decides.
bool placedBefore(const QWidget *control, const QWidget *placed, TAlign align) {
  const QRect c = control->geometry();
  const QRect p = placed->geometry();
  switch (align) {
    case TAlign::Top:
      return c.y() < p.y();
    case TAlign::Bottom:
      // Inclusive here and for Right, strict for Top and Left: with equal edges a later child goes
      // before an earlier one at the bottom or right, but after it at the top or left.
      return c.y() + c.height() >= p.y() + p.height();
    case TAlign::Left:
      return c.x() < p.x();
    case TAlign::Right:
      return c.x() + c.width() >= p.x() + p.width();
    default:
      // Client controls have no edge to compare, so they keep their child order.
      return false;
  }
}

std::vector<QWidget *> alignedChildren(const QWidget *panel, TAlign align) {
  std::vector<QWidget *> list;
  for (QObject *object : panel->children()) {
    auto *control = qobject_cast<QWidget *>(object);
    // A child that is a window of its own, such as a dialog, has this panel as parent but is not
    // part of the layout.
    if (!control || control->isWindow() || AlignOf(control) != align || !ControlVisible(control))
      continue;
    // Insertion sort, nearest the edge first: tops 0 and 40 followed by a control at 20 give 0,
    // 20, 40.
    auto at = list.begin();
    while (at != list.end() && !placedBefore(control, *at, align)) ++at;
    list.insert(at, control);
  }
  return list;
}

// The free rectangle as edges, shrinking while controls take their sides.
struct Edges {
  // right and bottom lie one past the last pixel, so a plain difference gives the size.
  int left, top, right, bottom;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// Takes the control's strip out of `free` and returns its geometry. In a free area of 200 x 100 at
// the origin, a Top control 30 high gets 0, 0, 200, 30 if its limits allow, and free.top becomes
// 30 for the next one.
QRect place(QWidget *control, TAlign align, Edges &free) {
  const TSizeConstraints limits = ConstraintsOf(control);
  const int spanWidth = limits.ConstrainWidth(free.width());
  const int spanHeight = limits.ConstrainHeight(free.height());
  const int ownWidth = limits.ConstrainWidth(control->width());
  const int ownHeight = limits.ConstrainHeight(control->height());
  switch (align) {
    case TAlign::Top:
      free.top += ownHeight;
      return {free.left, free.top - ownHeight, spanWidth, ownHeight};
    case TAlign::Bottom:
      free.bottom -= ownHeight;
      return {free.left, free.bottom, spanWidth, ownHeight};
    case TAlign::Left:
      free.left += ownWidth;
      return {free.left - ownWidth, free.top, ownWidth, spanHeight};
    case TAlign::Right:
      free.right -= ownWidth;
      return {free.right, free.top, ownWidth, spanHeight};
    default:
      // Client leaves `free` untouched, so several client controls get the same origin and
      // overlap.
      return {free.left, free.top, spanWidth, spanHeight};
  }
}

}  // namespace

TAlignPanel::TAlignPanel(QWidget *parent) : QWidget(parent) { setAutoFillBackground(true); }

void TAlignPanel::SetBevelWidth(int width) {
  bevelWidth_ = width;
  // The margins keep contentsRect(), and with it the aligned controls, off the bevel.
  setContentsMargins(width, width, width, width);
  AlignControls();
  update();
}

void TAlignPanel::AlignControls() {
  if (updateCount_ > 0) {
    alignPending_ = true;
    return;
  }
  // setGeometry can send events whose handlers call back into this method while a pass is running.
  if (aligning_) {
    alignAgain_ = true;
    return;
  }
  aligning_ = true;
  int pass = 0;
  do {
    // Cleared before the pass so that only requests made during it count. The first pass plus four
    // extra ones make five at most.
    alignAgain_ = false;
    alignOnce();
  } while (alignAgain_ && ++pass <= kMaxExtraPasses);
  aligning_ = false;
  alignPending_ = false;
}

void TAlignPanel::alignOnce() {
  const QRect inner = contentsRect();
  // Built from left plus width because QRect::right() is one less: left 2 and width 96 give 98
  // here, not 97.
  Edges free{inner.left(), inner.top(), inner.left() + inner.width(), inner.top() + inner.height()};
  for (TAlign align : kAlignOrder) {
    // What the four edges leave over is recorded before any client is placed. Edge controls may
    // take more than there is, so a left of 150 and a right of 100 give width 0, not -50.
    if (align == TAlign::Client)
      remainder_ =
          QRect(free.left, free.top, std::max(0, free.width()), std::max(0, free.height()));
    for (QWidget *control : alignedChildren(this, align)) {
      control->setGeometry(place(control, align, free));
      // A hidden window gets its resize event only when shown; its own
      // children must follow the new size now.
      auto *panel = qobject_cast<TAlignPanel *>(control);
      if (panel && !panel->isVisible()) panel->handleResize();
    }
  }
}

void TAlignPanel::BeginUpdate() {
  // Calls nest; only the outermost one saves the flag, since inner ones would read the value set
  // here.
  if (updateCount_++ == 0) {
    // Our own flag: updatesEnabled() is also false while an ancestor is locked.
    updatesWereEnabled_ = !testAttribute(Qt::WA_ForceUpdatesDisabled);
    setUpdatesEnabled(false);
  }
}

void TAlignPanel::EndUpdate() {
  // An unmatched call is ignored, and inner calls only count down.
  if (updateCount_ == 0 || --updateCount_ > 0) return;
  // The postponed layout runs while painting is still off, so the controls are not drawn halfway
  // through their moves.
  if (alignPending_) AlignControls();
  setUpdatesEnabled(updatesWereEnabled_);
}

bool TAlignPanel::eventFilter(QObject *watched, QEvent *event) {
  auto *control = qobject_cast<QWidget *>(watched);
  if (!control || control->parentWidget() != this || AlignOf(control) == TAlign::None) return false;
  switch (event->type()) {
    // These arrive when the control's own visibility flag changes, even while the panel itself is
    // not showing.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      AlignControls();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      // Moves made by the pass itself must not request another one, or each layout that moved
      // something would repeat.
      if (!aligning_) AlignControls();
      break;
    default:
      break;
  }
  return false;
}

void TAlignPanel::childEvent(QChildEvent *event) {
  QWidget::childEvent(event);
  if (event->added()) {
    if (auto *control = qobject_cast<QWidget *>(event->child())) {
      control->installEventFilter(this);
      // A child still being constructed normally has no alignment yet; one reparented from
      // elsewhere brings its property along and is placed at once.
      if (AlignOf(control) != TAlign::None) AlignControls();
    }
  } else if (event->removed()) {
    // Removal can come from the child's destructor, when it is no longer a QWidget, so it is
    // handled as a plain QObject.
    event->child()->removeEventFilter(this);
    AlignControls();
  }
}

void TAlignPanel::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  handleResize();
}

void TAlignPanel::handleResize() {
  // A hidden panel is resized through a direct call from its parent's layout and may get the real
  // event later; the second arrival with the same size stops here, so OnResize does not run twice.
  if (size() == handledSize_) return;
  handledSize_ = size();
  AlignControls();
  if (OnResize) OnResize();
}

void TAlignPanel::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  if (bevelWidth_ <= 0) return;
  QPainter painter(this);
  const QRect edge = rect().adjusted(0, 0, -1, -1);
  // Each turn draws one ring, i pixels further in, light at the top and left and dark at the
  // bottom and right, which reads as a raised edge.
  for (int i = 0; i < bevelWidth_; ++i) {
    const QRect r = edge.adjusted(i, i, -i, -i);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  }
}

#include "moc_TAlignPanel.cpp"
