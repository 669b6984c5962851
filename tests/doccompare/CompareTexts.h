#pragma once

#include <QString>

#include <random>

// Words of 2 to 9 random lower-case letters separated by single blanks: any
// stretch of 20 or more characters occurs once, like the sentences of a script.
inline QString RandomWords(int length, unsigned seed) {
  std::mt19937 random(seed);
  QString text;
  text.reserve(length);
  while (text.size() < length) {
    const int word = 2 + int(random() % 8);
    for (int i = 0; i < word && text.size() < length; ++i)
      text += QChar(char16_t(u'a' + random() % 26));
    if (text.size() < length) text += u' ';
  }
  return text;
}

// A learner's dictation of `reference`: about every `every`-th character starts
// an edit, in turn a changed letter, a dropped word part and an added word.
inline QString Dictate(const QString &reference, int every, unsigned seed) {
  std::mt19937 random(seed);
  QString learner;
  learner.reserve(reference.size() + reference.size() / 8);
  int kind = 0;
  for (qsizetype i = 0; i < reference.size(); ++i) {
    if (random() % every != 0) {
      learner += reference[i];
      continue;
    }
    switch (kind++ % 3) {
      case 0:
        learner += reference[i] == u'z' ? u'a' : QChar(reference[i].unicode() + 1);
        break;
      case 1:
        i += 3;
        break;
      default:
        learner += QStringLiteral("extra ");
        learner += reference[i];
        break;
    }
  }
  return learner;
}
