/*
 * Stacks two small arrow buttons and passes their clicks on through UpClick and DownClick.
 */
#include "subtitle_views/timing/TSpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *arrow(QWidget *parent, Qt::ArrowType type) {
  auto *b = new QToolButton(parent);
  b->setArrowType(type);
  // Holding an arrow gives repeated clicks, so the step is repeated until it is released.
  b->setAutoRepeat(true);
  b->setFixedSize(16, 11);
  // A click leaves the keyboard focus where it was, for instance in a time field.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

TSpinButton::TSpinButton(QWidget *parent)
    : QWidget(parent), m_up(arrow(this, Qt::UpArrow)), m_down(arrow(this, Qt::DownArrow)) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_up);
  column->addWidget(m_down);
  connect(m_up, &QToolButton::clicked, this, &TSpinButton::UpClick);
  connect(m_down, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

#include "moc_TSpinButton.cpp"
