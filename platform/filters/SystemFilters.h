#pragma once

// Adds our FFmpeg, SDL2 and DSP filters to the system class table, so the
// graph's own RenderFile plays media without any filter file. Main thread, at
// start-up; calling it again changes nothing.
void RegisterSystemFilters();
