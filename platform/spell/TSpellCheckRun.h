#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class RichDocument;
class TchiAddictSpell;

// One interactive check of a rich-edit document: from the word at the caret to
// the end, then from the start up to where it began. Each misspelt word is
// selected in turn and waits for an answer. Main thread only.
class TSpellCheckRun {
 public:
  TSpellCheckRun(TchiAddictSpell &checker, RichDocument &document);

  // Selects the next misspelt word; false when the check is through. Words
  // the learner changed with "change all" are changed on the way.
  bool Next();
  QString Word() const { return m_word; }
  QStringList Suggestions() const;

  void Change(const QString &to);
  // This place and every later one of the word.
  void ChangeAll(const QString &to);
  void IgnoreAll();
  bool Add(QString *reason);

 private:
  void replaceAt(int start, int length, const QString &to);

  TchiAddictSpell &m_checker;
  RichDocument &m_document;
  QString m_text;  // the document's text and a closing break, so its last word counts
  int m_origin = 0;
  int m_pos = 0;
  int m_stop = 0;  // the end of the part being checked
  bool m_wrapped = false;
  int m_start = 0;
  QString m_word;
  QHash<QString, QString> m_changeAll;
};
