#pragma once

#include "platform/spell/ISpellParser.h"

// The word scan of the note window's spelling: words of alphabetic letters;
// a double-byte character (Chinese, Japanese, Korean, full-width forms) is
// never part of a word and splits the letters around it. Options as the
// checker's parsing engine has them.
class TChiParsingEngine : public ISpellParser {
 public:
  static bool IsDoubleByte(QChar c);
  static bool IsWordChar(QChar c);

  bool NextWord(const QString &text, int *pos, int *start, int *length) const override;

  bool SkipDoubleByte = true;
  // A word that runs to the end of the text is checked too.
  bool KeepIncompleteLastWord = false;
  // A period between letters, or after a word that holds one, stays in it.
  bool AllowMidPeriod = false;
};
