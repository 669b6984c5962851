#include "foundation/LongOperation.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
IBusyCursor *g_cursor = nullptr;
}  // namespace

IBusyCursor *SetBusyCursor(IBusyCursor *cursor) {
  IBusyCursor *old = g_cursor;
  g_cursor = cursor;
  return old;
}

// The cursor is kept, so one registered in between gets no unmatched EndBusy.
BusyCursorGuard::BusyCursorGuard() : cursor_(g_cursor) {
  if (cursor_) cursor_->BeginBusy();
}

BusyCursorGuard::~BusyCursorGuard() {
  if (cursor_) cursor_->EndBusy();
}

void PumpMessagesThrottled() {
  static QElapsedTimer sinceLastPump;
  if (sinceLastPump.isValid() && sinceLastPump.elapsed() < kPumpIntervalMs) return;
  sinceLastPump.start();
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}
