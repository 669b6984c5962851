#pragma once

#include "platform/spell/ISpellParser.h"

// The word scan of the note window's spelling: words of alphabetic letters
// and the dictionary's own word characters; a double-byte character (Chinese,
// Japanese, Korean, full-width forms) is never part of a word and splits the
// letters around it. Web addresses, e-mail addresses and file paths are not
// words. Options as the checker's parsing engine has them.
class TChiParsingEngine : public ISpellParser {
 public:
  static bool IsDoubleByte(QChar c);
  // A letter or a combining mark outside double-byte text.
  static bool IsWordChar(QChar c);

  bool NextWord(const QString &text, int *pos, int *start, int *length) const override;
  void SetWordChars(const QString &chars) override { m_wordChars = chars; }

  bool SkipDoubleByte = true;
  // A word that runs to the end of the text is checked too.
  bool KeepIncompleteLastWord = false;
  // A period between letters, or after a word that holds one, stays in it.
  bool AllowMidPeriod = false;

 private:
  bool isWordChar(QChar c) const;
  bool apostropheJoins(QChar c) const;
  int wordEnd(const QString &text, int first) const;
  bool isAddressChar(QChar c) const;
  bool inAddress(const QString &text, int at) const;

  QString m_wordChars;
};
