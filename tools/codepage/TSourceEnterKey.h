#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

#include <functional>
#include <utility>

// Return or Enter typed in a tool window's source path field loads the typed path and is
// consumed there, so no default button fires.
class TSourceEnterKey : public QObject {
 public:
  TSourceEnterKey(QLineEdit &field, std::function<void()> entered)
      : QObject(&field), m_entered(std::move(entered)) {
    field.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    m_entered();
    return true;
  }

 private:
  std::function<void()> m_entered;
};
