#pragma once

#include <functional>

class QWidget;

// A panel moved and sized by its own borders: a 6-pixel zone on every side
// sizes it, the middle moves it. x and y are relative to the panel.
enum class TGripCursor { None, Default, Arrow, SizeWE, SizeNS, SizeNWSE, SizeNESW };
enum class TGripCommand {
  Nothing,
  Move,
  SizeLeft,
  SizeRight,
  SizeTop,
  SizeBottom,
  SizeTopLeft,
  SizeTopRight,
  SizeBottomLeft,
  SizeBottomRight
};

TGripCursor PanelGripHitTest(const QWidget *panel, int x, int y);
TGripCommand PanelGripCommand(const QWidget *panel, int x, int y);
// Shows the zone's cursor over the panel.
void PanelGripSetCursor(QWidget *panel, int x, int y);
// Starts moving or sizing the panel with the mouse until the button is
// released; `finished` runs then.
void PanelGripMouseDown(QWidget *panel, int x, int y, std::function<void()> finished = {});
