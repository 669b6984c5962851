#pragma once

#include <QString>

struct UCollator;

// Orders words as a dictionary of their language does (ICU's collation for
// the language: Czech puts "ch" after "h", Spanish "ñ" after "n"; French and
// German sort an accented letter with its plain one). A language ICU does not
// know, or none, gets the root collation. Not copyable.
class WordCollator {
 public:
  // `language`: an ICU code such as "fr" or "cs"; empty for the root.
  explicit WordCollator(const QString &language);
  ~WordCollator();
  WordCollator(const WordCollator &) = delete;
  WordCollator &operator=(const WordCollator &) = delete;

  // Negative, 0 or positive as `a` sorts before, with or after `b`.
  int Compare(const QString &a, const QString &b) const;
  bool Less(const QString &a, const QString &b) const { return Compare(a, b) < 0; }

 private:
  UCollator *m_collator = nullptr;
};
