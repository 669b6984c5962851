#pragma once

// Program-wide state of the open flow and the main timer that other windows
// read. Main thread.

// The left button is down on the position slider.
extern bool SliderDragging;
// The window is about to close (set by the closing steps).
extern bool ProgramClosing;
