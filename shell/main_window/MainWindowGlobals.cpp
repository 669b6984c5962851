/*
 * Storage for both flags, which are false at program start.
 */
#include "shell/main_window/MainWindowGlobals.h"

bool StartupDone = false;
bool MediaHasVideo = false;
