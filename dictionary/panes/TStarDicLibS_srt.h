#pragma once

#include "dictionary/engine/TStarDicLibS.h"

#include <QString>
#include <QStringList>

#include <memory>

// The dictionary centre's set: the chosen dictionaries with the word filter
// they are looked up through. It is opened again only when the list of
// dictionaries changes, since opening loads every index. Main thread only.
class TStarDicLibS_srt {
 public:
  // `programDir` (ending with '/') holds the level tables; empty means the
  // program folder.
  explicit TStarDicLibS_srt(const QString &programDir = {});
  virtual ~TStarDicLibS_srt();
  TStarDicLibS_srt(const TStarDicLibS_srt &) = delete;
  TStarDicLibS_srt &operator=(const TStarDicLibS_srt &) = delete;

  // Takes the filter; keeps the set when `ifoFiles` is the list it was opened
  // with (compared without case), else opens a new set on them with the
  // progress callback. The show-level option carries over to a new set.
  // True when a new set was opened.
  bool Open(const QString &filterFile, bool studyOnly, TStarDicLibS::ProgressCallback progress,
            const QStringList &ifoFiles);

  // The page body of a sentence's words, from word set 1.
  bool LookupSentenceHtml(const QString &text, QString &body);
  // Cuts a text into words (sorted, each once), filters them when asked and
  // looks them up as word set 2, judged as they stand in `lesson` (the text
  // they were taken from), or in the text itself.
  void LoadTextWords(const QString &text, bool filter, const TextLanguage *lesson = nullptr);

  TStarDicLibS &Set() { return *m_set; }
  const QString &FilterFile() const { return m_filterFile; }
  bool StudyOnly() const { return m_studyOnly; }
  int OpenCount() const { return m_openCount; }

 protected:
  // Drops the English words of the lesson the filter table rejects,
  // inflections matched.
  void FilterWords(QStringList &words, const TextLanguage &lesson) const;
  // The words of the lines, sorted without case, each once.
  static QStringList DistinctWords(const QStringList &lines);

  std::unique_ptr<TStarDicLibS> m_set;

 private:
  QString m_programDir;
  QString m_filterFile;
  bool m_studyOnly = false;
  QString m_openedListText;
  bool m_everOpened = false;
  int m_openCount = 0;
};
