#pragma once

#include "foundation/SharedUtils.h"

// Values of MainScreenState. Below 2 the sentence label lives in the main window.
constexpr quint8 kScreenWindowed = 0;
constexpr quint8 kScreenMaximized = 1;
constexpr quint8 kScreenFull = 3;
