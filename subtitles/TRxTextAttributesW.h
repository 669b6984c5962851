#pragma once

#include "platform/richedit/RichFormats.h"

#include <QString>

class TTntCustomRichEdit_Rx;
struct TFontSpec;

// Colours as the settings and forms store them: 0x00BBGGRR, or a system colour
// (high bit set) that stands for the window's own colours.
using TColor = quint32;
constexpr TColor clWindow = 0x80000005u;
constexpr TColor clWindowText = 0x80000008u;
constexpr TColor clDefault = 0x20000000u;

// Font pitch as a font numbers it (the rich edit numbers it the other way).
enum TFontPitch { fpDefault = 0, fpVariable = 1, fpFixed = 2 };

// Character attributes of a rich edit in one scope: the default format, the
// selection, or the selection and the word at the caret.
class TRxTextAttributesW {
 public:
  enum TAttributeType { atDefaultText = 0, atSelected = 1, atWord = 2 };

  TRxTextAttributesW(TTntCustomRichEdit_Rx *owner, TAttributeType type);

  QString GetName() const;
  void SetName(const QString &name);
  int GetSize() const;  // points
  void SetSize(int points);
  int GetStyle() const;  // bits: bold 1, italic 2, underline 4, strike-out 8
  void SetStyle(int style);
  TColor GetColor() const;  // clWindowText for the automatic colour
  void SetColor(TColor color);
  void SetBackColor(TColor color);
  void SetHidden(bool hidden);
  int GetCharset() const;
  TFontPitch GetPitch() const;
  void SetPitch(TFontPitch pitch);

  // Pitch, face, size, style, colour and charset in one write.
  void AssignFont(const TFontSpec &font);
  void Assign(const TFontSpec &font) { AssignFont(font); }
  // The whole character format of another scope, of this or another edit.
  void Assign(const TRxTextAttributesW &source);
  void AssignTo(TFontSpec &font) const;

 private:
  RichCharFormat read() const;
  void write(const RichCharFormat &format, quint16 mask);

  TTntCustomRichEdit_Rx *owner_;
  TAttributeType type_;
};

// System and plain colours to 0xRRGGBB.
quint32 ColorToRGB(TColor color);
