/*
 * Builds an unshown window around one blank content panel, which Dock() moves into the given
 * parent and stretches over it.
 */
#include "shell/main_window/TNotePaneStandIn.h"

#include <QWidget>

TNotePaneStandIn::TNotePaneStandIn()
    : m_window(std::make_unique<QWidget>()), m_content(new QWidget(m_window.get())) {
  m_window->setObjectName(QStringLiteral("FmNote"));
  m_content->setObjectName(QStringLiteral("pnlall"));
  m_content->setAutoFillBackground(true);
  m_content->setBackgroundRole(QPalette::Base);
}

TNotePaneStandIn::~TNotePaneStandIn() {
  // The layout may have moved the content into a main-window panel.
  if (m_content->parent() != m_window.get()) delete m_content;
}

void TNotePaneStandIn::Dock(QWidget *parent) {
  if (parent != m_window.get()) m_window->hide();
  // Null hides the content but leaves it with its last parent.
  if (!parent) {
    m_content->hide();
    return;
  }
  // setParent() hides a widget, so show() must come after it. The geometry fits the parent's size
  // at this moment only.
  m_content->setParent(parent);
  m_content->setGeometry(parent->rect());
  m_content->show();
}
