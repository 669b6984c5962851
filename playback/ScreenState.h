#pragma once

#include <QtGlobal>

// How the main window uses the screen: 0 windowed, 1 maximized frame, 3 full
// screen. Below 2 the sentence label lives in the main window. Main thread only.
constexpr quint8 kScreenWindowed = 0;
constexpr quint8 kScreenMaximized = 1;
constexpr quint8 kScreenFull = 3;

extern quint8 ScreenState;
