#pragma once

// Program-wide state of the main window that other windows read. Main thread.

// Set once the main window is shown the second time at start-up; handlers
// that must not run during start-up test it.
extern bool StartupDone;
// The open media shows a picture.
extern bool MediaHasVideo;
