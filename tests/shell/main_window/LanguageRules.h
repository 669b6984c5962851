#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

// What counts as a text in the wrong language, for the language-file and the
// shown-form checks.

// The words a Chinese text may keep in English: names, key names and file kinds.
inline bool KeptInEnglish(const QString &word) {
  static const QStringList kept = {"Sonvera", "English", "Unicode", "Ansi",      "FFmpeg",
                                   "Windows", "DirectX", "Ctrl",    "Backspace", "dict",
                                   "Eng",     "srt",     "Srt",     "lrc",       "Lrc",
                                   "rtf",     "Rtf",     "Smi",     "Smil",      "Sami"};
  return kept.contains(word);
}

// A key that shows languages on purpose: the language menu, the per-language
// advice pages, the bilingual font samples and the subtitle bar's sentence (the
// lesson's own text).
inline bool ShowsALanguage(const QString &key) {
  static const QRegularExpression language(
      QStringLiteral("(Lang|_eng|_chs|_cht|Sample|Preview|Lbfont_|^LbEng_)"),
      QRegularExpression::CaseInsensitiveOption);
  return key.contains(language);
}

// English words left in a text; markup, web and mail addresses, folder paths,
// media and subtitle file names, line marks and note marks such as "[pause]"
// are no words.
inline QStringList EnglishWordsIn(QString text) {
  static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
  static const QRegularExpression address(
      QStringLiteral("(https?://|/)\\S*|\\S+@\\S+|\\w+\\.(mp3|wav|srt|lrc|rtf)\\b"));
  static const QRegularExpression mark(QStringLiteral("\\[-?\\w+\\]"));
  static const QRegularExpression word(QStringLiteral("(?<![.\\w])[A-Za-z][a-z]{2,}\\b"));
  text.remove(markup);
  text.remove(address);
  text.remove(mark);
  text.remove(QStringLiteral("<-para->"));
  QStringList words;
  for (auto it = word.globalMatch(text); it.hasNext();) {
    const QString w = it.next().captured();
    if (!KeptInEnglish(w)) words.append(w);
  }
  return words;
}

inline bool HasChinese(const QString &text) {
  static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
  return text.contains(han);
}

// Han characters written in their Traditional form where a Simplified one
// exists (what a Simplified Chinese text must not hold).
inline bool HasTraditionalHan(const QString &text) {
  static const std::unique_ptr<icu::Transliterator> toSimplified = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::Transliterator>(
        icu::Transliterator::createInstance("Hant-Hans", UTRANS_FORWARD, status));
  }();
  static const QRegularExpression notHan(QStringLiteral("[^\\x{4e00}-\\x{9fff}]"));
  const QString han = QString(text).remove(notHan);
  if (han.isEmpty() || !toSimplified) return false;
  const icu::UnicodeString written(reinterpret_cast<const UChar *>(han.utf16()),
                                   int32_t(han.size()));
  icu::UnicodeString simplified = written;
  toSimplified->transliterate(simplified);
  return simplified != written;
}
