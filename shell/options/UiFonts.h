#pragma once

#include "foundation/SharedUtils.h"

#include <QColor>
#include <QFont>
#include <QString>

// The interface font of a UI language (0 English, 1 Simplified, 2 Traditional
// Chinese) as the settings name it, and the character set of that language.
QString DefaultUiFontName(int uiLangId);
int UiCharset(int uiLangId);

// The Windows interface font names the settings hold are drawn with installed
// fonts (WenQuanYi Micro Hei for Chinese). Safe to call more than once.
void InstallUiFontSubstitutes();

QFont FontOfSpec(const TFontSpec &spec);
// Name, size and style from `font`; charset and pitch from `kept`, and the
// colour too while `color` draws the same as `kept`'s, so a stored system
// colour keeps its value.
TFontSpec SpecOfFont(const QFont &font, quint32 color, const TFontSpec &kept);

// A stored colour on screen: 0x00BBGGRR, or a system colour (top bit set)
// through the fixed table of palette roles.
QColor ColorOfOption(quint32 color);
