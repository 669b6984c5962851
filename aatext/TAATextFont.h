#pragma once

#include "aatext/AAColor.h"

#include <QFont>

// A font as the text controls keep it: the face and its colour.
struct TAATextFont {
  QFont Font;
  TColor Color = kClBlack;

  bool operator==(const TAATextFont &other) const = default;
};
