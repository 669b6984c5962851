#pragma once

#include "platform/panels/TAlignPanel.h"

#include <QPointer>

// Locks a window's updates for the guard's life: an aligned panel defers its
// alignment and painting, any other widget only its painting. Nested locks
// are fine; the outermost unlock aligns and repaints once.
class TPanelUpdateLock {
 public:
  explicit TPanelUpdateLock(QWidget *window) : window_(window) {
    if (auto *panel = qobject_cast<TAlignPanel *>(window)) {
      panel->BeginUpdate();
    } else if (window) {
      wasEnabled_ = !window->testAttribute(Qt::WA_ForceUpdatesDisabled);
      window->setUpdatesEnabled(false);
    }
  }
  ~TPanelUpdateLock() {
    if (!window_) return;
    if (auto *panel = qobject_cast<TAlignPanel *>(window_.data())) {
      panel->EndUpdate();
    } else {
      window_->setUpdatesEnabled(wasEnabled_);
    }
  }
  TPanelUpdateLock(const TPanelUpdateLock &) = delete;
  TPanelUpdateLock &operator=(const TPanelUpdateLock &) = delete;

 private:
  QPointer<QWidget> window_;
  bool wasEnabled_ = true;
};
