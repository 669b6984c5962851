#pragma once

#include <functional>

// One command of a study window, as a row of its table: the action of the
// main window's action list it runs on (by name), what it runs, and when it
// may be enabled. The main window connects the row while the window is
// registered and runs `run` only then; `when` (null: always) is asked on
// registering and when the main window refreshes its study commands
// (once every form exists). The program's own flow (an open, the subtitle controls)
// may switch such a command off, and on again only while its window is
// registered (TFmSvPlayer_Main::EnableCommand).
struct TStudyCommand {
  const char *action;
  std::function<void()> run;
  std::function<bool()> when = {};
};
