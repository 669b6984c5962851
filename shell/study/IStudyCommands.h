#pragma once

#include <QString>

class QAction;
class QMenu;

// The main window's actions and menus as the links follow, enable and fill
// them. The main window implements it. Main thread only.
class IStudyCommands {
 public:
  virtual ~IStudyCommands() = default;

  virtual QAction *Action(const QString &name) const = 0;
  virtual QMenu *Menu(const QString &name) const = 0;
  // Enables a command; a study command only while a window that has it is registered.
  virtual void EnableCommand(const char *name, bool on) = 0;
  virtual void ReregisterHotkeys() = 0;
  // The note switch submenu goes to the top of `menu`.
  virtual void AttachNoteSwitchMenu(QMenu *menu) = 0;
  // Rebuilds the subtitle switch menu.
  virtual void ReOpenAdd_srt() = 0;
};
