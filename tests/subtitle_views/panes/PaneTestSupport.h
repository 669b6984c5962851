#pragma once

#include "subtitles/TRxTextAttributesW.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QString>

// Plain text into the editor; "\n" stands for a line break.
inline void SetPaneText(TTntCustomRichEdit_Rx &edit, const QString &text) {
  edit.clear();
  edit.replaceSelection(QString(text).replace(u'\n', u'\r'));
  edit.setSelection(0, 0);
  edit.setModified(false);
}

// The colour of the character at `pos` (the selection is left there).
inline TColor ColorAt(TTntCustomRichEdit_Rx &edit, int pos) {
  edit.setSelection(pos, pos + 1);
  return edit.SelAttributes().GetColor();
}
