#pragma once

#include "subtitles/TsrtRec.h"

class TA4Styles;

// A "Dialogue:" line of an SSA or ASS file. The stored text is the whole line;
// the display text is the dialogue without override blocks.
class TSSARec : public TsrtRec {
 public:
  // Cuts the text before the first comma off `rest` (all of it when there is
  // none); both parts trimmed.
  static QString NextField(QString &rest);
  // Drops "{\...}" blocks and turns "\n" and "\N" into line breaks.
  static QString StripOverrideTags(const QString &text);

  void ParseDialogue(const QString &line, const TA4Styles &styles);

  int StyleIndex = -1;  // -1 when the style is not listed
  QString Actor;
  QString DialogueText;
};
