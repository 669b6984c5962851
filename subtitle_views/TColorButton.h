#pragma once

#include "aatext/AAColor.h"

#include <QPushButton>

// A button that shows and holds a colour.
class TColorButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TColorButton(QWidget *parent = nullptr);

  TColor Color() const { return FColor; }
  void SetColor(TColor value);

 private:
  TColor FColor = kClBlack;
};
