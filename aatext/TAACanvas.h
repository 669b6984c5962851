#pragma once

#include "aatext/AAColor.h"

#include <QFont>

class QImage;

enum class TBrushStyle { bsSolid, bsClear };

// What the text engine draws on: a 32-bit image (may be absent, then blends do
// nothing but measuring still works), the font with its colour and rotation,
// and the brush that decides whether a blend starts from a solid fill or from
// the image's own pixels.
class TAACanvas {
 public:
  explicit TAACanvas(QImage *image = nullptr) : Image(image) {}

  QImage *Image;
  QFont Font;
  TColor FontColor = kClBlack;
  int FontEscapement = 0;  // tenths of a degree, counter-clockwise
  TColor BrushColor = kClWhite;
  TBrushStyle BrushStyle = TBrushStyle::bsSolid;
};
