#pragma once

// Program-wide state of the open flow and the main timer that other windows
// read. Main thread.

// From the second step of an open until playing starts; the main timer idles.
extern bool FileOpening;
// The left button is down on the position slider.
extern bool SliderDragging;
// The window is about to close (set by the closing steps).
extern bool ProgramClosing;
