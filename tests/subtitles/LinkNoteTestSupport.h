#pragma once

#include "subtitles/ILinkNoteOptions.h"
#include "subtitles/TTntRichEdit_Rx.h"

// Registers option values for one test and restores the defaults after it.
class ScopedLinkNoteOptions {
 public:
  explicit ScopedLinkNoteOptions(int precision = 2) {
    Values.Precision = precision;
    SetLinkNoteOptions(&Values);
  }
  ~ScopedLinkNoteOptions() { SetLinkNoteOptions(nullptr); }
  ScopedLinkNoteOptions(const ScopedLinkNoteOptions &) = delete;
  ScopedLinkNoteOptions &operator=(const ScopedLinkNoteOptions &) = delete;

  TLinkNoteOptionValues Values;
};

// Plain text into the editor; "\n" stands for a line break.
inline void SetEditorText(TTntCustomRichEdit_Rx &edit, const QString &text) {
  edit.clear();
  edit.replaceSelection(QString(text).replace(u'\n', u'\r'));
  edit.setSelection(0, 0);
  edit.setModified(false);
}

inline QString EditorText(const TTntCustomRichEdit_Rx &edit) {
  return QString(edit.text()).replace(u'\r', u'\n');
}
