#pragma once

#include "subtitles/ILinkNoteOptions.h"

class TFmOptions;

// The time-link engine's options, read from the options window: the decimal
// places of time tags, the teacher-mark colours (clcbSkip0..4) and the
// line-mode dictation background, text font and tag font. The main window
// registers it with SetLinkNoteOptions.
class TFmOptionsLinkNote : public ILinkNoteOptions {
 public:
  explicit TFmOptionsLinkNote(const TFmOptions &options) : m_options(options) {}

  int TagPrecision() const override;
  TColor MarkColor(int kind) const override;
  qint64 DictationBackColor() const override;
  TFontSpec DictationFont() const override;
  TFontSpec DictationTagFont() const override;

 private:
  const TFmOptions &m_options;
};
