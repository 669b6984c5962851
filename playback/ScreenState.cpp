/*
 * Defines the one shared screen state, which starts out windowed.
 */
#include "playback/ScreenState.h"

quint8 ScreenState = kScreenWindowed;
