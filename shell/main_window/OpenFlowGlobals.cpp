/*
 * Storage for both flags, which are false at program start.
 */
#include "shell/main_window/OpenFlowGlobals.h"

bool SliderDragging = false;
bool ProgramClosing = false;
