/*
 * Draws the program's own mouse pointers at run time and registers them by number.
 * LoadProgramCursors walks ProgramCursorTable and passes each number to DrawCursor, which picks a
 * drawing helper or a standard Qt shape, and the result goes to SetScreenCursor. The helpers share
 * a transparent 32 by 32 canvas and set the hot spot to match their drawing. Since they paint on
 * pixmaps, the Qt GUI application object must exist before loading.
 */
#include "shell/main_window/ProgramCursors.h"

#include "platform/widgets/ScreenCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

constexpr int kCursorSize = 32;

// The classic pointer outline, its tip at (1, 1).
QPainterPath ArrowPath() {
  QPainterPath path;
  path.moveTo(1, 1);
  path.lineTo(1, 18);
  path.lineTo(5, 14);
  path.lineTo(8, 21);
  path.lineTo(11, 20);
  path.lineTo(8, 13);
  path.lineTo(14, 13);
  path.closeSubpath();
  return path;
}

// A new QPixmap has undefined content, so without the fill stray pixels could show around the
// drawing.
QPixmap Blank() {
  QPixmap pixmap(kCursorSize, kCursorSize);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

void DrawArrow(QPainter &p, const QColor &fill) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(fill);
  p.drawPath(ArrowPath());
}

// The optional `badge` paints over the finished arrow with the same painter, in canvas
// coordinates; the existing ones stay right of and below 18 to clear most of the arrow. The hot
// spot (1, 1) is the tip of ArrowPath and must move with it.
QCursor Arrow(const QColor &fill, const std::function<void(QPainter &)> &badge = {}) {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  DrawArrow(p, fill);
  if (badge) badge(p);
  // Painting has to end before the pixmap is handed to the cursor, as it is still in use by the
  // painter until then.
  p.end();
  return QCursor(pixmap, 1, 1);
}

// A horizontal double arrow; `bars` adds end stops.
QCursor SizeLR(bool bars) {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The white line, 4 wide, lies under the black one, 2 wide, leaving a rim of one pixel on each
  // side that keeps the shaft visible on dark backgrounds.
  p.setPen(QPen(Qt::white, 4));
  p.drawLine(6, 16, 26, 16);
  p.setPen(QPen(Qt::black, 2));
  p.drawLine(6, 16, 26, 16);
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygon({{2, 16}, {8, 10}, {8, 22}}));
  p.drawPolygon(QPolygon({{30, 16}, {24, 10}, {24, 22}}));
  if (bars) {
    p.drawLine(1, 8, 1, 24);
    p.drawLine(31, 8, 31, 24);
  }
  p.end();
  return QCursor(pixmap, 16, 16);
}

// The outline starts at (1, 1), the writing tip, which is also the hot spot.
QCursor Pen() {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(250, 210, 60));
  p.drawPolygon(QPolygon({{1, 1}, {9, 4}, {26, 21}, {21, 26}, {4, 9}}));
  p.end();
  return QCursor(pixmap, 1, 1);
}

// A red ring with a diagonal stroke; the hot spot is the ring's centre.
QCursor NoEntry() {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(200, 0, 0), 3));
  p.drawEllipse(QPoint(16, 16), 11, 11);
  p.drawLine(8, 8, 24, 24);
  p.end();
  return QCursor(pixmap, 16, 16);
}

// A filled triangle pointing left or right at a bar: the edge of a sentence.
QCursor SentenceEdge(bool left) {
  QPixmap pixmap = Blank();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 1));
  p.setBrush(QColor(0, 128, 128));
  // The two shapes mirror each other about x = 16, the hot spot's column: the triangle tips lie at
  // 4 and 28, the bars start at 14 and end at 18 respectively.
  if (left) {
    p.drawRect(14, 4, 3, 24);
    p.drawPolygon(QPolygon({{4, 16}, {13, 8}, {13, 24}}));
  } else {
    p.drawRect(15, 4, 3, 24);
    p.drawPolygon(QPolygon({{28, 16}, {19, 8}, {19, 24}}));
  }
  p.end();
  return QCursor(pixmap, 16, 16);
}

QCursor DrawCursor(int number) {
  switch (number) {
    case crDelete1:
      return Arrow(Qt::white, [](QPainter &p) {
        p.setPen(QPen(QColor(220, 0, 0), 3));
        p.drawLine(18, 18, 28, 28);
        p.drawLine(28, 18, 18, 28);
      });
    case crSizeLR1:
      return SizeLR(false);
    case crSizeLR2:
      return SizeLR(true);
    case crNWPen:
      return Pen();
    case crDame:
      return NoEntry();
    case crARROW3:
      return Arrow(QColor(60, 120, 230));
    case crARROW4:
      return Arrow(QColor(40, 170, 70));
    case crHandPnt2:
      return QCursor(Qt::PointingHandCursor);
    case crArrowNezumi:
      return Arrow(QColor(150, 150, 150));
    case crArrowPause:
      return Arrow(Qt::white, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRect(18, 18, 4, 11);
        p.drawRect(25, 18, 4, 11);
      });
    case crHandFlat:
      return QCursor(Qt::OpenHandCursor);
    case crUnav_Vnd_L:
      return SentenceEdge(true);
    // Serves crUnav_Vnd_R, and also any number without a case of its own, so a table row added
    // without a case here would get this shape.
    default:
      return SentenceEdge(false);
  }
}

}  // namespace

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// A new pointer needs a row here to be loaded and a case in DrawCursor to get its own shape.
const QList<TProgramCursor> &ProgramCursorTable() {
  static const QList<TProgramCursor> table = {
      {"curDelete1", crDelete1},
      {"CurSizeLR1", crSizeLR1},
      {"CurSizeLR2", crSizeLR2},
      {"CurNWPen", crNWPen},
      {"CurDame", crDame},
      {"CurARROW3", crARROW3},
      {"CurARROW4", crARROW4},
      {"CurHandPnt2", crHandPnt2},
      {"CurArrowNezumi", crArrowNezumi},
      {"CurArrowPause", crArrowPause},
      {"CurHandFlat", crHandFlat},
      {"CurUnav_Vnd_L", crUnav_Vnd_L},
      {"CurUnav_Vnd_R", crUnav_Vnd_R},
  };
  return table;
}

void LoadProgramCursors() {
  for (const TProgramCursor &cursor : ProgramCursorTable())
    SetScreenCursor(cursor.number, DrawCursor(cursor.number));
}

// Each of these numbers also has a row in ProgramCursorTable, so LoadProgramCursors registers a
// shape for it.
QList<int> WaveformCursorNumbers() {
  return {crNWPen,      crDame,     crARROW4,     crArrowNezumi,
          crArrowPause, crHandFlat, crUnav_Vnd_L, crUnav_Vnd_R};
}
