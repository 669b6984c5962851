#pragma once

#include <QRgb>
#include <QtGlobal>

// Colours as the settings store them: 0x00BBGGRR, or a system-colour code
// (top bit set, low byte the system colour index; written 0xFF000000 here).
using TColor = quint32;

constexpr TColor kClBlack = 0x000000;
constexpr TColor kClWhite = 0xFFFFFF;
constexpr TColor kClTeal = 0x808000;
constexpr TColor kClSystemColor = 0xFF000000;
constexpr TColor kClBtnFace = kClSystemColor | 15;
constexpr TColor kClBtnShadow = kClSystemColor | 16;
constexpr TColor kClBtnHighlight = kClSystemColor | 20;

// A system colour (any value with the top bit set, 0x80000008 as well as
// 0xFF000008) is looked up in the application palette; others are swapped
// into Qt's 0xAARRGGBB order with full opacity.
QRgb ColorToQRgb(TColor color);
TColor RGBToColor(QRgb rgb);
