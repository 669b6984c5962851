#pragma once

#include <QCursor>

// The screen's table of numbered cursors: the program registers its own
// cursors under fixed numbers at start, and any window shows one by number.
// Main thread only.
void SetScreenCursor(int number, const QCursor &cursor);
bool HasScreenCursor(int number);
// The arrow when nothing is registered under `number`.
QCursor ScreenCursor(int number);
