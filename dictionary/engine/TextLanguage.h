#pragma once

#include <QString>
#include <QStringList>

// The language a list of words is written in, as far as their letters tell:
// what decides whether the English word levels apply to them and by which
// collation a list of them is sorted.
namespace TextLanguage {

// English when at most one word in fifty has a letter outside A to Z (an
// English lesson quotes a few names and loanwords, a French or Czech one has
// accents in a fifth of its words). Otherwise the language (ICU code such as
// "fr", "cs", "ru") whose own letters, as ICU lists them, hold the most of the
// words' letters outside A to Z, the more widely studied one on a tie; empty
// when none holds any.
QString Of(const QStringList &words);
bool IsEnglish(const QStringList &words);

}  // namespace TextLanguage
