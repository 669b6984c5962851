#pragma once

class QAction;
class QMenu;
class QString;
class QWidget;
class TpnlLayOut_H;

// The main window as its interface-mode switch sees it: the actions, menus and
// widgets a mode shows or hides, the layout, and the one step of the window a
// change of mode runs. The main window implements it. Main thread only.
class IProgTypeHost {
 public:
  virtual QWidget *Window() = 0;
  virtual QAction *Action(const QString &name) const = 0;
  virtual QMenu *Menu(const QString &name) const = 0;
  // Null until the window has made its layout.
  virtual TpnlLayOut_H *PanelLayout() const = 0;
  virtual void ApplyLangToForm(QWidget *form) = 0;
  // The RealMedia engine switch goes off for the run; an open medium opens
  // again on the common engine.
  virtual void UseCommonEngine() = 0;

 protected:
  ~IProgTypeHost() = default;
};
