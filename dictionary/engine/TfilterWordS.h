#pragma once

#include "dictionary/engine/TWordTable.h"

#include <QString>
#include <QStringList>

class TextLanguage;

// A word filter: in drop mode it removes the words of its list (easy words),
// in keep-only mode it keeps only them (a study list). Inflected forms count
// as their base forms when inflections are matched.
class TfilterWordS {
 public:
  // Loads the list (one word a line, each trimmed and composed) when the file
  // exists, and sets the mode.
  void LoadFromFile(const QString &fileName, bool keepOnly);
  bool Rejects(const QString &word, bool matchInflections) const;
  // Removes every rejected word. The lists are English: with a lesson, only
  // the words it judges English are filtered ("die" of a German line stays),
  // without one every word is.
  void FilterList(QStringList &words, bool matchInflections,
                  const TextLanguage *lesson = nullptr) const;

  bool KeepOnly() const { return m_keepOnly; }
  const TWordTable &Words() const { return m_words; }
  const QString &FileName() const { return m_fileName; }

 private:
  bool HasBaseFormInList(const QString &word) const;

  TWordTable m_words;
  bool m_keepOnly = false;
  QString m_fileName;
};
