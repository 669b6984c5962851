#pragma once

#include <QString>

// The word scan of a spelling checker: which words of a text it checks.
class ISpellParser {
 public:
  virtual ~ISpellParser() = default;
  // The next word of `text` from `*pos` on: true with its start and length,
  // `*pos` then behind it; false when there is none.
  virtual bool NextWord(const QString &text, int *pos, int *start, int *length) const = 0;
  // The characters the dictionary counts as parts of words besides letters
  // (digits, apostrophes, hyphens); a scan with fixed letters ignores them.
  virtual void SetWordChars(const QString &) {}
};
