#pragma once

#include "foundation/SharedUtils.h"

#include <QtGlobal>

// What the options window changes at once in the note window (its note and
// dictation panes and their time-link engines). The note window implements
// it and registers it with the options window; until then changes wait for
// the note window to read the options. Main thread.
class IOptionsNoteWindow {
 public:
  virtual ~IOptionsNoteWindow() = default;

  virtual bool NoteWindowShowing() = 0;
  // The note pane's editor font.
  virtual void SetNoteFont(const TFontSpec &font) = 0;
  // The note link engine's time-tag font; the tags are redrawn.
  virtual void SetNoteTagFont(const TFontSpec &font) = 0;
  // Whether the dictation pane is in paragraph mode (else line mode).
  virtual bool DictationParagraphMode() = 0;
  // The dictation pane's editor font (only called for the pane's mode).
  virtual void SetDictationFont(const TFontSpec &font) = 0;
  // The dictation manager's time-tag font of the line or paragraph mode; while
  // the pane is in that mode its tag colour follows the font and it redraws.
  virtual void SetDictationTagFont(bool paragraph, const TFontSpec &font) = 0;
  // The note pane's background (0x00BBGGRR or a system colour).
  virtual void SetNoteBackground(quint32 color) = 0;
  // Blanks between a time tag and its text, and before a second subtitle line.
  virtual void SetNoteIndents(int tagSpacing, int secondLineIndent) = 0;
  virtual void RedrawTeacherMarks() = 0;
  // The ANSI code page for 8-bit text of the note and dictation panes.
  virtual void SetCodePage(int codePage) = 0;
};
