#pragma once

#include "foundation/SharedUtils.h"

#include <functional>

class QDialog;
class QWidget;

// The modal choices of the options window; tests replace them so nothing
// blocks. The choosers return false when the learner cancels.
struct TOptionsDialogs {
  std::function<bool(QWidget *parent, TFontSpec &font)> ChooseFont;  // face, size, style, colour
  std::function<bool(QWidget *parent, quint32 &color)> ChooseColor;
  // Runs a prepared dialog modally and gives its result code.
  std::function<int(QDialog &dialog)> RunModal;

  static TOptionsDialogs Standard();
};
