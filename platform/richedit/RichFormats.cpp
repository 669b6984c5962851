/*
 * Merges chosen parts of one character format into another and hashes a format so it can serve as
 * a key. Fields outside the mask keep their values, and a colour moves together with its automatic
 * flag.
 */
#include "platform/richedit/RichFormats.h"

void RichCharFormat::apply(const RichCharFormat &other, quint16 mask) {
  if (mask & kPartFace) face = other.face;
  if (mask & kPartSize) sizeTwips = other.sizeTwips;
  const struct {
    quint16 part;
    quint8 bit;
  } styleParts[] = {{kPartBold, kStyleBold},
                    {kPartItalic, kStyleItalic},
                    {kPartUnderline, kStyleUnderline},
                    {kPartStrikeOut, kStyleStrikeOut}};
  for (const auto &p : styleParts) {
    // Each masked bit is cleared, then copied: style 5 with other.style 2 and a bold and italic
    // mask goes 5, 4, 6, so underline stays.
    if (mask & p.part) style = (style & ~p.bit) | (other.style & p.bit);
  }
  if (mask & kPartHidden) hidden = other.hidden;
  if (mask & kPartColor) {
    autoColor = other.autoColor;
    color = other.color;
  }
  if (mask & kPartBackColor) {
    autoBackColor = other.autoBackColor;
    backColor = other.backColor;
  }
  if (mask & kPartCharset) charset = other.charset;
  if (mask & kPartPitch) pitch = other.pitch;
}

// Covers the same fields as the defaulted operator==, so equal formats hash alike; a field left
// out of equality must not be added here.
size_t qHash(const RichCharFormat &f, size_t seed) {
  return qHashMulti(seed, f.face, f.sizeTwips, f.style, f.hidden, f.autoColor, f.color,
                    f.autoBackColor, f.backColor, f.charset, f.pitch);
}
