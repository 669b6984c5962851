#include "dictionary/engine/TextLanguage.h"

#include <QHash>

#include <unicode/ulocdata.h>
#include <unicode/uset.h>

#include <memory>
#include <vector>

namespace {

// The languages a lesson is likely in, the more widely studied first: a tie
// between two whose letters both hold a text goes to the earlier.
const char *const kLanguages[] = {"fr", "de", "es", "it", "pt", "nl", "ru", "el", "pl", "cs",
                                  "sv", "da", "nb", "fi", "hu", "tr", "ro", "sk", "sl", "hr",
                                  "uk", "bg", "sr", "mk", "be", "ca", "is", "et", "lv", "lt",
                                  "vi", "hy", "ka", "he", "ar", "fa", "hi", "th"};

using LetterSet = std::unique_ptr<USet, decltype(&uset_close)>;

struct Language {
  QString code;
  LetterSet letters;
};

// Each language's own letters, both cases: read once, frozen for fast tests.
const std::vector<Language> &languages() {
  static const std::vector<Language> list = [] {
    std::vector<Language> out;
    for (const char *code : kLanguages) {
      UErrorCode status = U_ZERO_ERROR;
      ULocaleData *data = ulocdata_open(code, &status);
      if (U_FAILURE(status)) continue;
      USet *set = ulocdata_getExemplarSet(data, nullptr, USET_ADD_CASE_MAPPINGS,
                                          ULOCDATA_ES_STANDARD, &status);
      ulocdata_close(data);
      if (U_FAILURE(status) || !set) continue;
      uset_freeze(set);
      out.push_back({QString::fromLatin1(code), LetterSet(set, &uset_close)});
    }
    return out;
  }();
  return list;
}

bool isAsciiLetter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

bool hasLetterBeyondAscii(const QString &word) {
  for (char32_t c : word.toUcs4())
    if (QChar::isLetter(c) && !isAsciiLetter(c)) return true;
  return false;
}

}  // namespace

namespace TextLanguage {

bool IsEnglish(const QStringList &words) {
  qsizetype beyond = 0;
  for (const QString &word : words)
    if (hasLetterBeyondAscii(word)) ++beyond;
  return beyond * 50 <= words.size();
}

QString Of(const QStringList &words) {
  if (IsEnglish(words)) return QStringLiteral("en");
  QHash<char32_t, qsizetype> counts;
  for (const QString &word : words)
    for (char32_t c : word.toUcs4())
      if (QChar::isLetter(c) && !isAsciiLetter(c)) ++counts[c];
  QString best;
  qsizetype bestHeld = 0;
  for (const Language &language : languages()) {
    qsizetype held = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      if (uset_contains(language.letters.get(), UChar32(it.key()))) held += it.value();
    if (held > bestHeld) {
      best = language.code;
      bestHeld = held;
    }
  }
  return best;
}

}  // namespace TextLanguage
