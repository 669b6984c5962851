#pragma once

#include "platform/win/ProcessWork.h"

#include <QProcess>

// Tests wait on the programs they start by the programs' work, never by a
// fixed clock (ProcessWork): a busy machine only makes a wait longer. A child
// that shows no work for this long is hung.
inline constexpr int kChildIdleMs = 60000;

// Waits until the started child ends; false when it could not start or hung
// (it is then killed).
inline bool WaitForChild(QProcess &process) {
  return ProcessWork::WaitForChild(process, kChildIdleMs);
}
