/*
 * One routine, place, walks the items row by row both to measure and to move them, so the height
 * promised by heightForWidth matches the rows that setGeometry makes. The size hint describes a
 * single row, while the minimum size lets the rows shrink to one item each.
 */
#include "platform/widgets/TFlowLayout.h"

#include <QWidget>

TFlowLayout::TFlowLayout(QWidget *parent, int spacing) : QLayout(parent), m_gap(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt gives null once the list is empty, which ends the loop.
TFlowLayout::~TFlowLayout() {
  while (QLayoutItem *item = takeAt(0)) delete item;
}

void TFlowLayout::addItem(QLayoutItem *item) { m_items.append(item); }

QLayoutItem *TFlowLayout::itemAt(int index) const {
  return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *TFlowLayout::takeAt(int index) {
  return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

// The zero height is harmless, as place uses only the rectangle's position and width.
int TFlowLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

QSize TFlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem *item : m_items) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TFlowLayout::sizeHint() const {
  int width = 0;
  int height = 0;
  for (const QLayoutItem *item : m_items) {
    if (item->isEmpty()) continue;
    width += item->sizeHint().width() + m_gap;
    height = qMax(height, item->sizeHint().height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void TFlowLayout::setGeometry(const QRect &rect) {
  QLayout::setGeometry(rect);
  place(rect, true);
}

int TFlowLayout::place(const QRect &rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  int x = area.x();
  int y = area.y();
  int rowHeight = 0;
  for (QLayoutItem *item : m_items) {
    if (item->isEmpty()) continue;
    const QSize size = item->sizeHint();
    // The first test keeps an item wider than the area at the start of its row instead of leaving
    // an empty row above it. With width 50, gap 2 and items 20 wide, the third would span 44 to 64
    // and wraps.
    if (x > area.x() && x + size.width() > area.right() + 1) {
      x = area.x();
      y += rowHeight + m_gap;
      rowHeight = 0;
    }
    if (apply) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + m_gap;
    rowHeight = qMax(rowHeight, size.height());
  }
  return y + rowHeight - rect.y() + contentsMargins().bottom();
}
