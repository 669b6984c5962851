/*
 * Passes change reports up to a handler, if one is set, and lets a disabled object keep its own
 * changes quiet.
 */
#include "aatext/TNotifyClass.h"

void TNotifyClass::Changed() { CallHandler(); }

void TNotifyClass::OnChildChanged(TNotifyClass *) { Changed(); }

void TNotifyClass::Assign(const TNotifyClass &) {}

void TNotifyClass::CallHandler() {
  if (OnChanged) OnChanged(this);
}

void TEnabledClass::SetEnabled(bool value) {
  if (FEnabled == value) return;
  FEnabled = value;
  // Calls the handler directly, because Changed() would swallow the report of switching off.
  CallHandler();
}

void TEnabledClass::Changed() {
  if (FEnabled) TNotifyClass::Changed();
}

void TEnabledClass::Assign(const TNotifyClass &source) {
  if (auto *other = dynamic_cast<const TEnabledClass *>(&source)) FEnabled = other->FEnabled;
}
