#include "shell/main_window/OpenFlowGlobals.h"

bool FileOpening = false;
bool SliderDragging = false;
bool ProgramClosing = false;
