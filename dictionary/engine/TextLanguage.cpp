#include "dictionary/engine/TextLanguage.h"

#include "dictionary/engine/TwdFreq.h"
#include "dictionary/engine/WordSplit.h"

#include <unicode/ulocdata.h>
#include <unicode/uset.h>

#include <algorithm>
#include <cmath>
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

bool isBeyondAscii(char32_t c) { return (QChar::isLetter(c) || QChar::isMark(c)) && c > 0x7F; }

// How much a word speaks for English: the natural log of how much more often
// a word of its kind stands in English text than in text of another language,
// as counted in program messages and manual pages with their translations into
// fifteen languages. The list's common words are English; its short rare ones
// ("de", "la") are mostly other languages' words that English also has; a
// long rare word tells nothing. Without a list, a word of A to Z speaks a
// little for English.
double weightOf(const QString &word, qint32 level, bool byLetters) {
  if (!TextLanguage::HasOnlyEnglishLetters(word)) return -4.0;
  if (byLetters) return 1.0;
  const int levelClass = TwdFreq::LevelClass(level);
  if (level == TwdFreq::kUnknownLevel || levelClass >= 90 || levelClass < 10) return -1.7;
  const bool shortWord = word.size() <= 4;
  if (levelClass <= 20) return 2.0;
  if (levelClass < 40) return shortWord ? -0.3 : 2.0;
  if (levelClass < 60) return shortWord ? -1.2 : 0.9;
  return shortWord ? -3.0 : 0.0;
}

// A line whose words tell nothing either way is as likely English as the
// lesson's other lines are: the share of English lines is found from the
// lines' own weights (a mixture of two languages, fitted in a few rounds),
// kept between 1 in 50 and 49 in 50 so that a line's own words can always
// outweigh it.
double lessonWeight(const QList<double> &lineWeights) {
  double share = 0.5;
  for (int round = 0; round < 50; ++round) {
    const double prior = std::log(share / (1 - share));
    double english = 0;
    for (double w : lineWeights) english += 1 / (1 + std::exp(-(w + prior)));
    const double next =
        std::clamp((english + 1) / (double(lineWeights.size()) + 2), 1.0 / 50, 49.0 / 50);
    const bool settled = std::abs(next - share) < 1e-4;
    share = next;
    if (settled) break;
  }
  return std::log(share / (1 - share));
}

QString key(const QString &word) { return LookupForm(word).toCaseFolded(); }

QStringList wordsOf(const QString &line) {
  QStringList words;
  SplitListToWords({line}, words);
  return words;
}

QString languageOfLetters(const QHash<char32_t, qsizetype> &counts) {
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

}  // namespace

TextLanguage::TextLanguage(const QStringList &lines, const LevelOf &levelOf)
    : m_byLetters(!levelOf) {
  QList<QStringList> lineKeys;
  QList<double> weights;
  for (const QString &line : lines) {
    QStringList keys;
    double weight = 0;
    for (const QString &w : wordsOf(line)) {
      const QString k = key(w);
      auto it = m_words.find(k);
      if (it == m_words.end()) {
        const qint32 level = levelOf ? levelOf(w) : TwdFreq::kUnknownLevel;
        it = m_words.insert(k, {level, WeightOf(w, level), HasOnlyEnglishLetters(w)});
      }
      weight += it->weight;
      keys.append(k);
    }
    if (keys.isEmpty()) continue;
    weights.append(weight);
    lineKeys.append(std::move(keys));
  }
  m_lessonWeight = lessonWeight(weights);

  qsizetype englishWords = 0;
  qsizetype otherWords = 0;
  QHash<char32_t, qsizetype> otherLetters;
  for (qsizetype i = 0; i < lineKeys.size(); ++i) {
    const bool english = weights[i] + m_lessonWeight > 0;
    for (const QString &k : std::as_const(lineKeys[i])) {
      Word &word = m_words[k];
      ++(english ? word.inEnglishLines : word.inOtherLines);
      ++(english ? englishWords : otherWords);
    }
  }
  for (auto it = m_words.cbegin(); it != m_words.cend(); ++it) {
    if (it->inOtherLines == 0) continue;
    for (char32_t c : it.key().toUcs4())
      if (QChar::isLetter(c) && !isAsciiLetter(c)) otherLetters[c] += it->inOtherLines;
  }
  m_language = englishWords >= otherWords ? QStringLiteral("en") : languageOfLetters(otherLetters);
}

const TextLanguage::Word *TextLanguage::Find(const QString &word) const {
  const auto it = m_words.constFind(key(word));
  return it == m_words.cend() ? nullptr : &*it;
}

double TextLanguage::WeightOf(const QString &word, qint32 level) const {
  return weightOf(word, level, m_byLetters);
}

bool TextLanguage::IsEnglishLine(const QString &line) const {
  const QStringList words = wordsOf(line);
  double weight = m_lessonWeight;
  for (const QString &w : words) {
    const Word *known = Find(w);
    weight += known ? known->weight : WeightOf(w, TwdFreq::kUnknownLevel);
  }
  return !words.isEmpty() && weight > 0;
}

bool TextLanguage::IsEnglishWord(const QString &word) const {
  const Word *known = Find(word);
  return known && known->englishLetters && known->inEnglishLines > 0 &&
         known->inEnglishLines >= known->inOtherLines;
}

qint32 TextLanguage::Level(const QString &word) const {
  return IsEnglishWord(word) ? LevelInEnglishLine(word) : TwdFreq::kUnknownLevel;
}

qint32 TextLanguage::LevelInEnglishLine(const QString &word) const {
  const Word *known = Find(word);
  return known && known->englishLetters ? known->level : TwdFreq::kUnknownLevel;
}

bool TextLanguage::HasOnlyEnglishLetters(const QString &word) {
  for (char32_t c : word.toUcs4())
    if (isBeyondAscii(c)) return false;
  return true;
}
