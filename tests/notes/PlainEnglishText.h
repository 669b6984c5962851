#pragma once

// An English text of plain words (letters only: no apostrophes, inner
// periods, hyphens or digits, where Hunspell's own tokenizer splits words
// otherwise) for comparing our spelling with the `hunspell` program. Words are
// drawn from the system's en_US dictionary; about one in twenty is misspelt.
#include "support/ChildWait.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <random>

inline const char *kPlainEnglishDic = "/usr/share/hunspell/en_US.dic";

inline QStringList PlainEnglishWords() {
  QFile dic(QString::fromLatin1(kPlainEnglishDic));
  if (!dic.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression plain(QStringLiteral("^[a-z]{2,}$"));
  QStringList words;
  dic.readLine();  // the count
  while (!dic.atEnd()) {
    const QString stem = QString::fromUtf8(dic.readLine()).section(u'/', 0, 0).trimmed();
    if (plain.match(stem).hasMatch()) words << stem;
  }
  return words;
}

// `count` words, twelve a line (lines end with "\n").
inline QString PlainEnglishText(int count) {
  const QStringList words = PlainEnglishWords();
  if (words.isEmpty()) return {};
  std::mt19937 random(4321);
  QString text;
  for (int i = 0; i < count; ++i) {
    QString word = words[random() % words.size()];
    if (random() % 20 == 0) {  // a letter swapped with the next, or one dropped
      const int at = int(random() % (word.size() - 1));
      if (random() % 2)
        std::swap(word[at], word[at + 1]);
      else
        word.remove(at, 1);
    }
    text += word;
    text += (i % 12 == 11) ? u'\n' : u' ';
  }
  return text;
}

// The words `hunspell -d <dictionary> -l` lists for the file, in order; empty
// with *ran false when the program is not there.
inline QStringList HunspellProgramMisspelt(const QString &file, bool *ran,
                                           const QString &dictionary = QStringLiteral("en_US")) {
  *ran = false;
  const QString program = QStandardPaths::findExecutable(QStringLiteral("hunspell"));
  if (program.isEmpty()) return {};
  QProcess process;
  process.start(program, {"-d", dictionary, "-i", "utf-8", "-l", file});
  if (!WaitForChild(process) || process.exitStatus() != QProcess::NormalExit) return {};
  *ran = true;
  return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
