#pragma once

#include "aatext/AAColor.h"
#include "aatext/TAATextFont.h"

#include <functional>

class QWidget;
class TAAEffect;

// The modal choices the font dialogs ask for; tests replace them so nothing
// blocks. Each returns false when the user cancels.
struct AADialogHooks {
  std::function<bool(QWidget *parent, TColor &color)> ChooseColor;
  std::function<bool(QWidget *parent, TAATextFont &font)> ChooseFont;
  std::function<bool(QWidget *parent, const TAATextFont &font, TAAEffect &effect)> EditEffect;

  // The real colour, font and advanced-effect dialogs.
  static AADialogHooks Standard();
};
