#pragma once

#include <QString>

class QAction;
class QMenu;

// The main window as the open flow sees it: its status line, its action list
// and menus, and its language file. Main thread only.
class IOpenFlowHost {
 public:
  virtual ~IOpenFlowHost() = default;

  // A step of the open in the status line; `pump` paints it at once.
  virtual void ShowStatusStep(const QString &text, bool pump) = 0;
  virtual void ShowStatusCaption(const QString &text) = 0;
  // The action or menu of that name; null when there is none.
  virtual QAction *Action(const QString &name) const = 0;
  virtual QMenu *Menu(const QString &name) const = 0;
  // A study window's command is enabled only while a window that has it is
  // registered.
  virtual void EnableCommand(const char *name, bool on) = 0;
};
