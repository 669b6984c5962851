#include "aatext/AAColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QPalette::ColorRole roleOfSystemColor(int index) {
  switch (index) {
    case 5:  // window
      return QPalette::Base;
    case 8:  // window text
      return QPalette::Text;
    case 18:  // button text
      return QPalette::ButtonText;
    case 12:  // application workspace
    case 16:  // button shadow
      return QPalette::Dark;
    case 2:   // active caption, drawn like a selection
    case 13:  // highlight
    case 29:  // menu highlight
      return QPalette::Highlight;
    case 9:   // caption text, drawn on the active caption
    case 14:  // highlight text
      return QPalette::HighlightedText;
    case 20:  // button highlight
      return QPalette::Light;
    case 21:  // 3-D dark shadow
      return QPalette::Shadow;
    case 15:  // button face
      return QPalette::Button;
    default:
      return QPalette::Window;
  }
}

}  // namespace

QRgb ColorToQRgb(TColor color) {
  if (color & 0x80000000u) {
    const QPalette palette = QGuiApplication::palette();
    return palette.color(roleOfSystemColor(int(color & 0xFF))).rgb();
  }
  return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TColor RGBToColor(QRgb rgb) {
  return TColor(qRed(rgb)) | (TColor(qGreen(rgb)) << 8) | (TColor(qBlue(rgb)) << 16);
}
