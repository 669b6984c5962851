#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>

// A tool window's caption as it first shows (translated by then), put back when a step had
// replaced it ("done!", "ok"). Before the window shows there is nothing to put back.
class TSavedCaption : public QObject {
 public:
  explicit TSavedCaption(QWidget &window) : QObject(&window), m_window(window) {
    window.installEventFilter(this);
  }

  void Restore() {
    if (m_taken) m_window.setWindowTitle(m_caption);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (!m_taken && watched == &m_window && event->type() == QEvent::Show) {
      m_caption = m_window.windowTitle();
      m_taken = true;
    }
    return false;
  }

 private:
  QWidget &m_window;
  QString m_caption;
  bool m_taken = false;
};
