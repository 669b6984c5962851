#pragma once

#include <QtGlobal>

// Re-entry marker of a routine that message pumps can re-enter: sets the marker
// to its busy value for the guard's life and back to idle on every way out.
// False when the marker was already busy (the guard then leaves it alone).
class MarkerGuard {
 public:
  MarkerGuard(qint32 &marker, qint32 busy, qint32 idle)
      : m_marker(marker), m_idle(idle), m_owned(marker != busy) {
    if (m_owned) m_marker = busy;
  }
  ~MarkerGuard() {
    if (m_owned) m_marker = m_idle;
  }
  MarkerGuard(const MarkerGuard &) = delete;
  MarkerGuard &operator=(const MarkerGuard &) = delete;

  explicit operator bool() const { return m_owned; }

 private:
  qint32 &m_marker;
  qint32 m_idle;
  bool m_owned;
};
