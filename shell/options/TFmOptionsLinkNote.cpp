/*
 * Reads each option at the moment it is asked for, from the options window's controls or the
 * global decimal-place setting, and caches nothing.
 */
#include "shell/options/TFmOptionsLinkNote.h"

#include "shell/options/OptionGlobals.h"
#include "shell/options/TColorBox.h"
#include "shell/options/TFmOptions.h"
#include "shell/options/TFontSampleLabel.h"

int TFmOptionsLinkNote::TagPrecision() const { return TagDecimalPlaces; }

// A kind outside 0 to 4, such as -1 or 5, gets the window text colour.
TColor TFmOptionsLinkNote::MarkColor(int kind) const {
  return kind >= 0 && kind < 5 ? m_options.clcbSkip[kind]->Selected() : clWindowText;
}

qint64 TFmOptionsLinkNote::DictationBackColor() const {
  return m_options.clBx_Dcta_Line->Selected();
}

TFontSpec TFmOptionsLinkNote::DictationFont() const {
  return m_options.LbDctaFontSample_line->Spec();
}

TFontSpec TFmOptionsLinkNote::DictationTagFont() const {
  return m_options.LbDctaFontSample_TimeTag_line->Spec();
}
