#include "platform/widgets/StayOnTop.h"

#include <QEvent>
#include <QWidget>

namespace {

constexpr char kKeeperName[] = "stayOnTopKeeper";

void applyStayOnTop(QWidget *window, bool onTop) {
  const QRect place = window->geometry();
  const bool shown = window->isVisible();
  const bool placed = shown || window->testAttribute(Qt::WA_Moved);
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (placed)
    window->setGeometry(place);
  else
    window->resize(place.size());
  if (shown) window->show();
}

// Follows whether a modal window blocks the window it belongs to, and keeps
// the window on top only while nothing blocks it.
class TopKeeper : public QObject {
 public:
  explicit TopKeeper(QWidget *window) : QObject(window), m_window(window) {
    setObjectName(kKeeperName);
    window->installEventFilter(this);
  }
  void Want(bool onTop) {
    m_wanted = onTop;
    applyStayOnTop(m_window, m_wanted && !m_blocked);
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != m_window) return false;
    if (event->type() == QEvent::WindowBlocked && !m_blocked) {
      m_blocked = true;
      if (m_wanted) {
        // Shown again by the change, it would map above the question.
        applyStayOnTop(m_window, false);
        m_window->lower();
      }
    } else if (event->type() == QEvent::WindowUnblocked && m_blocked) {
      m_blocked = false;
      if (m_wanted) {
        applyStayOnTop(m_window, true);
        m_window->raise();
      }
    }
    return false;
  }

 private:
  QWidget *m_window;
  bool m_wanted = false;
  bool m_blocked = false;
};

}  // namespace

void SetStayOnTop(QWidget *window, bool onTop) {
  auto *keeper = static_cast<TopKeeper *>(
      window->findChild<QObject *>(kKeeperName, Qt::FindDirectChildrenOnly));
  if (!keeper) keeper = new TopKeeper(window);
  keeper->Want(onTop);
}
