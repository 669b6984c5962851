/*
 * Keeps a colour and shows it as the button's icon, a filled 22 by 14 pixmap rebuilt on each
 * SetColor.
 */
#include "subtitle_views/TColorButton.h"

#include <QPixmap>

TColorButton::TColorButton(QWidget *parent) : QPushButton(parent) {
  setFixedWidth(40);
  SetColor(kClBlack);
}

void TColorButton::SetColor(TColor value) {
  FColor = value;
  QPixmap swatch(22, 14);
  swatch.fill(QColor::fromRgb(ColorToQRgb(value)));
  setIcon(swatch);
  setIconSize(swatch.size());
}

#include "moc_TColorButton.cpp"
