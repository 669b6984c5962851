/*
 * Gives the default text, the selection or the word at the caret one set of font-like getters and
 * setters. The scope is fixed at construction, and read() and write() turn it into the matching
 * call of the editor. A setter fills a fresh RichCharFormat with its own attribute and names it in
 * the mask, which keeps the unset fields from counting. Units and numbering are converted on the
 * way: points to twips, pitch, and the byte order of colours.
 */
#include "subtitles/TRxTextAttributesW.h"

#include "foundation/SharedUtils.h"
#include "subtitles/TTntRichEdit_Rx.h"

namespace {

// Font pitch <-> rich-edit pitch: variable and fixed swap places.
int controlPitch(int fontPitch) {
  return fontPitch == fpVariable ? 2 : fontPitch == fpFixed ? 1 : 0;
}

TFontPitch fontPitch(int controlPitch) {
  return controlPitch == 2 ? fpVariable : controlPitch == 1 ? fpFixed : fpDefault;
}

// Swaps the outer bytes and keeps the middle one: 0x123456 becomes 0x563412.
quint32 bgrToRgb(quint32 bgr) {
  return ((bgr & 0xff) << 16) | (bgr & 0xff00) | ((bgr >> 16) & 0xff);
}

}  // namespace

quint32 ColorToRGB(TColor color) {
  // A plain colour has the high bit clear. So has clDefault, which would come out black here; the
  // setters below therefore test for it first.
  if (!(color & 0x80000000u)) return bgrToRgb(color & 0xffffff);
  // The low byte numbers the system colour. The values are fixed, so they do not follow the
  // desktop's theme.
  switch (color & 0xff) {
    case 5:
      return 0xffffff;  // window
    case 8:
      return 0x000000;  // window text
    case 13:
      return 0x3399ff;  // highlight
    case 14:
      return 0xffffff;  // highlight text
    case 15:
      return 0xf0f0f0;  // button face
    case 17:
      return 0x6d6d6d;  // grey text
    default:
      return 0x000000;
  }
}

TRxTextAttributesW::TRxTextAttributesW(TTntCustomRichEdit_Rx *owner, TAttributeType type)
    : owner_(owner), type_(type) {}

RichCharFormat TRxTextAttributesW::read() const {
  switch (type_) {
    case atDefaultText:
      return owner_->defaultFormat();
    case atSelected:
      return owner_->selectionFormat();
    case atWord:
      // Leaves the switch for the return below, so that the function ends with a value for any
      // type.
      break;
  }
  return owner_->wordFormat();
}

void TRxTextAttributesW::write(const RichCharFormat &format, quint16 mask) {
  switch (type_) {
    case atDefaultText:
      return owner_->setDefaultFormat(format, mask);
    case atSelected:
      return owner_->setSelectionFormat(format, mask);
    case atWord:
      return owner_->setWordFormat(format, mask);
  }
}

QString TRxTextAttributesW::GetName() const { return read().face; }

void TRxTextAttributesW::SetName(const QString &name) {
  RichCharFormat f;
  f.face = name;
  write(f, kPartFace);
}

// A point is 20 twips. The division drops half points: 210 twips, which is 10.5 points, reads as
// 10.
int TRxTextAttributesW::GetSize() const { return read().sizeTwips / 20; }

void TRxTextAttributesW::SetSize(int points) {
  RichCharFormat f;
  f.sizeTwips = points * 20;
  write(f, kPartSize);
}

int TRxTextAttributesW::GetStyle() const { return read().style; }

void TRxTextAttributesW::SetStyle(int style) {
  RichCharFormat f;
  // Keeps the four style bits that the header names and drops the others.
  f.style = quint8(style & 0x0f);
  write(f, kPartStyle);
}

TColor TRxTextAttributesW::GetColor() const {
  const RichCharFormat f = read();
  return f.autoColor ? clWindowText : bgrToRgb(f.color);  // the swap is its own inverse
}

void TRxTextAttributesW::SetColor(TColor color) {
  RichCharFormat f;
  // Both names stand for the automatic colour, so clDefault is read back as clWindowText.
  f.autoColor = color == clWindowText || color == clDefault;
  f.color = f.autoColor ? 0 : ColorToRGB(color);
  write(f, kPartColor);
}

void TRxTextAttributesW::SetBackColor(TColor color) {
  RichCharFormat f;
  f.autoBackColor = color == clWindow || color == clDefault;
  // With the automatic flag set, white only fills the field.
  f.backColor = f.autoBackColor ? 0xffffff : ColorToRGB(color);
  write(f, kPartBackColor);
}

void TRxTextAttributesW::SetHidden(bool hidden) {
  RichCharFormat f;
  f.hidden = hidden;
  write(f, kPartHidden);
}

int TRxTextAttributesW::GetCharset() const { return read().charset; }

TFontPitch TRxTextAttributesW::GetPitch() const { return fontPitch(read().pitch); }

void TRxTextAttributesW::SetPitch(TFontPitch pitch) {
  RichCharFormat f;
  f.pitch = controlPitch(pitch);
  write(f, kPartPitch);
}

void TRxTextAttributesW::AssignFont(const TFontSpec &font) {
  RichCharFormat f;
  f.pitch = controlPitch(font.pitch);
  f.face = font.name;
  f.sizeTwips = font.size * 20;
  f.style = quint8(font.style & 0x0f);
  f.autoColor = font.color == clWindowText || font.color == clDefault;
  f.color = f.autoColor ? 0 : ColorToRGB(font.color);
  f.charset = font.charset;
  // Background colour and hidden state are not in the mask, so a new font leaves them as they are.
  write(f, kPartPitch | kPartFace | kPartSize | kPartStyle | kPartColor | kPartCharset);
}

void TRxTextAttributesW::Assign(const TRxTextAttributesW &source) {
  write(source.read(), kPartAll);
}

void TRxTextAttributesW::AssignTo(TFontSpec &font) const {
  // One read serves all fields, so they come from the same format.
  const RichCharFormat f = read();
  font.color = f.autoColor ? clWindowText : bgrToRgb(f.color);
  font.name = f.face;
  font.charset = f.charset;
  font.style = f.style;
  font.size = f.sizeTwips / 20;
  font.pitch = fontPitch(f.pitch);
}
