#pragma once

#include <QToolBar>

// A tool bar whose buttons keep the hot keys the program gives them (Qt never
// adds menu accelerators of its own, so nothing needs switching off).
class TtntToolBar_NoAutoHotKey : public QToolBar {
  Q_OBJECT
 public:
  using QToolBar::QToolBar;
  // No edges or borders, sized to its buttons, flat buttons.
  void SetFlatLook();
  // The flat look of a menu bar: buttons that open their menus on a press,
  // drawn without the menu arrow, which would only crowd the caption.
  void SetFlatMenuLook();
};
