#pragma once

#include "foundation/SharedUtils.h"
#include "subtitles/TRxTextAttributesW.h"

// The option values the time-link engine reads. The options window implements
// and registers this at start-up; until then (and in tests that register their
// own values) the defaults below answer.
class ILinkNoteOptions {
 public:
  virtual ~ILinkNoteOptions() = default;
  // Digits behind the point of a time tag: 1, 2 or 3.
  virtual int TagPrecision() const = 0;
  // Colour of a teacher mark of `kind` 0..4.
  virtual TColor MarkColor(int kind) const = 0;
  // Background of new dictation documents; kNoBackColor leaves it alone.
  virtual qint64 DictationBackColor() const = 0;
  virtual TFontSpec DictationFont() const = 0;
  virtual TFontSpec DictationTagFont() const = 0;

  static constexpr qint64 kNoBackColor = -1;
};

// Plain values, for the defaults and for tests.
class TLinkNoteOptionValues : public ILinkNoteOptions {
 public:
  TLinkNoteOptionValues();

  int TagPrecision() const override { return Precision; }
  TColor MarkColor(int kind) const override;
  qint64 DictationBackColor() const override { return BackColor; }
  TFontSpec DictationFont() const override { return TextFont; }
  TFontSpec DictationTagFont() const override { return TagFont; }

  int Precision = 2;
  TColor MarkColors[5];
  qint64 BackColor = kNoBackColor;
  TFontSpec TextFont;
  TFontSpec TagFont;
};

// Registers the options (not owned); nullptr returns to the defaults.
void SetLinkNoteOptions(const ILinkNoteOptions *options);
const ILinkNoteOptions &LinkNoteOptions();
