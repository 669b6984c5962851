/*
 * Lets the mouse move or size a panel by the place where it is pressed. Each point is sorted into
 * a zone across and a zone down, and one table gives the cursors and the command for that pair. A
 * press on a working zone starts a GripDrag, which takes over the panel's mouse events until a
 * button is released and then removes itself.
 */
#include "foundation/PanelGrip.h"

#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

namespace {

constexpr int kBorder = 6;

// The first three values index the table in cellAt, so their order has to match its rows and
// columns; Outside has no place there.
enum class Zone { Low, Mid, High, Outside };

// Both ends count as inside: with size 100, 0 to 6 is Low, 7 to 93 Mid and 94 to 100 High. In a
// very small panel, where the borders overlap, Low wins.
Zone zoneOf(int v, int size) {
  if (v < 0 || v > size) return Zone::Outside;
  if (v <= kBorder) return Zone::Low;
  if (v >= size - kBorder) return Zone::High;
  return Zone::Mid;
}

// PanelGripHitTest returns `hit`, while PanelGripSetCursor displays `shown`; the two differ at the
// corners and in the middle of the top and bottom.
struct Cell {
  TGripCursor hit;
  TGripCursor shown;
  TGripCommand command;
};

Cell cellAt(const QWidget *panel, int x, int y) {
  const Zone h = zoneOf(x, panel->width());
  const Zone v = zoneOf(y, panel->height());
  using C = TGripCursor;
  using K = TGripCommand;
  if (h == Zone::Outside || v == Zone::Outside) return {C::None, C::Default, K::Nothing};
  // The rows are left, middle and right: in a 100 by 100 panel, x 3 and y 50 give table[0][1],
  // SizeLeft.
  static const Cell table[3][3] = {
      // columns: top, centre, bottom
      {{C::SizeNWSE, C::SizeWE, K::SizeTopLeft},
       {C::SizeWE, C::SizeWE, K::SizeLeft},
       {C::SizeNESW, C::SizeWE, K::SizeBottomLeft}},
      {{C::SizeNS, C::Default, K::SizeTop},
       {C::Arrow, C::Arrow, K::Move},
       {C::SizeNS, C::Default, K::SizeBottom}},
      {{C::SizeNESW, C::SizeWE, K::SizeTopRight},
       {C::SizeWE, C::SizeWE, K::SizeRight},
       {C::SizeNWSE, C::SizeWE, K::SizeBottomRight}},
  };
  return table[static_cast<int>(h)][static_cast<int>(v)];
}

Qt::CursorShape shapeOf(TGripCursor c) {
  switch (c) {
    case TGripCursor::SizeWE:
      return Qt::SizeHorCursor;
    case TGripCursor::SizeNS:
      return Qt::SizeVerCursor;
    case TGripCursor::SizeNWSE:
      return Qt::SizeFDiagCursor;
    case TGripCursor::SizeNESW:
      return Qt::SizeBDiagCursor;
    // None, Default and Arrow all show the plain arrow.
    default:
      return Qt::ArrowCursor;
  }
}

// Follows the mouse from the press until the release, changing the panel's
// geometry the way the command says.
class GripDrag : public QObject {
 public:
  GripDrag(QWidget *panel, TGripCommand command, std::function<void()> finished)
      : QObject(panel),
        panel_(panel),
        command_(command),
        start_(panel->geometry()),
        pressAt_(QCursor::pos()),
        finished_(std::move(finished)) {
    panel_->installEventFilter(this);
    // With the mouse grabbed, moves and the release still reach the panel when the pointer has
    // left it.
    panel_->grabMouse();
  }

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::MouseMove) {
      // Measured in screen coordinates, because the panel moves during the drag and positions
      // relative to it would shift too.
      apply(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - pressAt_);
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      panel_->releaseMouse();
      panel_->removeEventFilter(this);
      if (finished_) finished_();
      // Deleted later, since this object's own event filter is still running.
      deleteLater();
      return true;
    }
    return false;
  }

 private:
  void apply(QPoint d) {
    // Each move starts again from the geometry at the press, so the whole distance is applied once
    // and steps don't add up.
    QRect r = start_;
    using K = TGripCommand;
    // A corner command sets two of these flags and so moves two edges.
    const bool left =
        command_ == K::SizeLeft || command_ == K::SizeTopLeft || command_ == K::SizeBottomLeft;
    const bool right =
        command_ == K::SizeRight || command_ == K::SizeTopRight || command_ == K::SizeBottomRight;
    const bool top =
        command_ == K::SizeTop || command_ == K::SizeTopLeft || command_ == K::SizeTopRight;
    const bool bottom = command_ == K::SizeBottom || command_ == K::SizeBottomLeft ||
                        command_ == K::SizeBottomRight;
    if (command_ == K::Move) r.translate(d);
    // The moved edge stops 12 pixels short of the opposite one. QRect's right() is left + width -
    // 1, so a panel at 100 with width 200 has right 299, and its left edge stops at 287.
    if (left) r.setLeft(std::min(r.left() + d.x(), r.right() - 2 * kBorder));
    if (right) r.setRight(std::max(r.right() + d.x(), r.left() + 2 * kBorder));
    if (top) r.setTop(std::min(r.top() + d.y(), r.bottom() - 2 * kBorder));
    if (bottom) r.setBottom(std::max(r.bottom() + d.y(), r.top() + 2 * kBorder));
    panel_->setGeometry(r);
  }

  QWidget *panel_;
  TGripCommand command_;
  QRect start_;
  QPoint pressAt_;
  std::function<void()> finished_;
};

}  // namespace

TGripCursor PanelGripHitTest(const QWidget *panel, int x, int y) { return cellAt(panel, x, y).hit; }

TGripCommand PanelGripCommand(const QWidget *panel, int x, int y) {
  return cellAt(panel, x, y).command;
}

void PanelGripSetCursor(QWidget *panel, int x, int y) {
  panel->setCursor(shapeOf(cellAt(panel, x, y).shown));
}

void PanelGripMouseDown(QWidget *panel, int x, int y, std::function<void()> finished) {
  const TGripCommand command = PanelGripCommand(panel, x, y);
  if (command == TGripCommand::Nothing) return;
  // No pointer is kept: the panel is the parent, so the drag also goes if the panel is destroyed
  // first.
  new GripDrag(panel, command, std::move(finished));
}
