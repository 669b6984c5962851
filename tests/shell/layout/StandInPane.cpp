/*
 * Builds coloured labels and a pane that moves one such label between its own window and the slots
 * given to Dock. Dock counts its calls and can throw on demand, and DockedIn reads the label's
 * parent and hidden flag to tell where it ended up.
 */
#include "StandInPane.h"

#include <QLabel>

#include <stdexcept>

QLabel *ColouredLabel(const QString &text, QColor colour, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::WindowText, Qt::white);
  label->setPalette(palette);
  return label;
}

StandInPane::StandInPane(const QString &name, QColor colour) {
  setObjectName(name);
  Content = ColouredLabel(name, colour, this);
  Content->setObjectName(QStringLiteral("pnlall"));
  QFont font = Content->font();
  font.setPixelSize(20);
  font.setBold(true);
  Content->setFont(font);
}

void StandInPane::Dock(QWidget *parent) {
  if (ThrowOnDock) throw std::runtime_error("dock failed");
  ++Docks;
  // Without a parent the content is only hidden and keeps its old parent.
  if (!parent) {
    hide();
    Content->hide();
    return;
  }
  if (parent != this) hide();
  if (Content->parentWidget() != parent) Content->setParent(parent);
  // setParent hides a widget, so it must be shown again.
  Content->show();
}

void StandInPane::After_changeparent(bool sameParent) { LastSameParent = sameParent; }

QWidget *StandInPane::ContentPanel() { return Content; }

bool StandInPane::DockedIn(const QWidget *slot) const {
  return Content->parentWidget() == slot && !Content->isHidden();
}
