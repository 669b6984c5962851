#include "playback/engines/ClientAlign.h"

#include <QEvent>
#include <QWidget>

namespace {

// Without a meta-object of its own the aligner is found by name.
const QString kAlignerName = QStringLiteral("clientAligner");

// Watches the parent for resizes on behalf of the aligned child; a child of the
// aligned widget, so it goes when the widget goes.
class ClientAligner : public QObject {
 public:
  ClientAligner(QWidget *child, QWidget *parent) : QObject(child), m_child(child) {
    setObjectName(kAlignerName);
    parent->installEventFilter(this);
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Resize && watched == m_child->parentWidget())
      m_child->setGeometry(m_child->parentWidget()->rect());
    return false;
  }

 private:
  QWidget *m_child;
};

void RemoveAligner(QWidget *child) {
  delete child->findChild<QObject *>(kAlignerName, Qt::FindDirectChildrenOnly);
}

}  // namespace

void AlignClient(QWidget *child, QWidget *parent) {
  PlaceUnaligned(child, parent);
  new ClientAligner(child, parent);
  child->setGeometry(parent->rect());
  child->show();
  child->raise();
}

void PlaceUnaligned(QWidget *child, QWidget *parent) {
  RemoveAligner(child);
  if (child->parentWidget() != parent) {
    const bool visible = !child->isHidden();
    child->setParent(parent);
    child->setVisible(visible);
  }
}
