#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

// One command of a study window, as a row of its table: the action of the
// main window's action list it runs on (by name), what it runs, when it may
// be enabled, and the interface modes that show it. The registry connects
// the row while the window is registered and runs `run` only then; `when`
// (null: always) is asked on registering and when the main window refreshes
// the study commands. The program's own flow (an open, the subtitle
// controls) may switch such a command off, and on again only while a window
// that has it is registered. `shownIn` (a ProgTypeMask) shows or hides the
// action at each change of mode; without one the mode leaves it as it is.
struct TStudyCommand {
  const char *action;
  std::function<void()> run;
  std::function<bool()> when = {};
  std::optional<quint16> shownIn = {};
};

// A hot key of a study window, as a row of its table: the row id of the
// hot-key table and what it runs. A step runs when `available` (null:
// always) says the window can; an action row triggers the window's own
// action of that name while it is there and enabled, a panel row only while
// the window's key panel shows, and a panel row step (stepping through the
// main subtitle's rows) only on a plain SRT or LRC main subtitle. Each runs
// only where the key is allowed (its area, the focus).
struct TStudyHotkey {
  enum Kind : quint8 { Step, OwnAction, PanelAction, PanelRowAction };
  qint16 k;
  Kind kind;
  const char *action = nullptr;
  std::function<bool()> available = {};
  std::function<void()> run = {};

  static TStudyHotkey MakeStep(qint16 k, std::function<void()> run,
                               std::function<bool()> available = {}) {
    return {k, Step, nullptr, std::move(available), std::move(run)};
  }
};
