#pragma once

#include <QRgb>
#include <QtGlobal>

// Colours as the settings store them: 0x00BBGGRR, or a system-colour code
// (high byte 0xFF, low byte the system colour index).
using TColor = quint32;

constexpr TColor kClBlack = 0x000000;
constexpr TColor kClWhite = 0xFFFFFF;
constexpr TColor kClTeal = 0x808000;
constexpr TColor kClSystemColor = 0xFF000000;
constexpr TColor kClBtnFace = kClSystemColor | 15;
constexpr TColor kClBtnShadow = kClSystemColor | 16;
constexpr TColor kClBtnHighlight = kClSystemColor | 20;

// A system colour is looked up in the application palette; others are swapped
// into Qt's 0xAARRGGBB order with full opacity.
QRgb ColorToQRgb(TColor color);
TColor RGBToColor(QRgb rgb);
