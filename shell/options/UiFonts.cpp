/*
 * Turns stored font and colour settings into Qt objects and back, and gives each UI language its
 * font name and character set. FontOfSpec and SpecOfFont use the same style bits, so a style
 * survives the round trip.
 */
#include "shell/options/UiFonts.h"

#include "aatext/AAColor.h"

namespace {

// The flags combine in one number: bold and underlined is 1 + 4 = 5.
constexpr int kFontBold = 1, kFontItalic = 2, kFontUnderline = 4, kFontStrikeOut = 8;

}  // namespace

QString DefaultUiFontName(int uiLangId) {
  switch (uiLangId) {
    case 1:
      return QStringLiteral("新宋体");
    case 2:
      return QStringLiteral("新細明體");
    default:
      return QStringLiteral("MS Sans Serif");
  }
}

int UiCharset(int uiLangId) {
  switch (uiLangId) {
    case 1:
      return 134;  // GB2312
    case 2:
      return 136;  // Big5
    default:
      return 1;  // default charset
  }
}

void InstallUiFontSubstitutes() {
  const QStringList chinese{QStringLiteral("WenQuanYi Micro Hei")};
  // A name that already has substitutes is skipped, so earlier choices stay.
  for (const QString &name : {DefaultUiFontName(1), DefaultUiFontName(2)})
    if (QFont::substitutes(name).isEmpty()) QFont::insertSubstitutions(name, chinese);
  const QString english = DefaultUiFontName(0);
  if (QFont::substitutes(english).isEmpty())
    QFont::insertSubstitutions(english, {QStringLiteral("DejaVu Sans"), chinese.first()});
}

QFont FontOfSpec(const TFontSpec &spec) {
  QFont font(spec.name);
  // Qt needs a positive point size; a stored 0 or -12 is shown at 9.
  font.setPointSize(spec.size > 0 ? spec.size : 9);
  font.setBold(spec.style & kFontBold);
  font.setItalic(spec.style & kFontItalic);
  font.setUnderline(spec.style & kFontUnderline);
  font.setStrikeOut(spec.style & kFontStrikeOut);
  return font;
}

TFontSpec SpecOfFont(const QFont &font, quint32 color, const TFontSpec &kept) {
  TFontSpec spec = kept;
  spec.name = font.family();
  // A font sized in pixels reports -1 points; the kept size then stays.
  if (font.pointSize() > 0) spec.size = font.pointSize();
  spec.style = (font.bold() ? kFontBold : 0) | (font.italic() ? kFontItalic : 0) |
               (font.underline() ? kFontUnderline : 0) | (font.strikeOut() ? kFontStrikeOut : 0);
  if (ColorOfOption(color) != ColorOfOption(kept.color)) spec.color = color;
  return spec;
}

QColor ColorOfOption(quint32 color) { return QColor::fromRgb(ColorToQRgb(color)); }
