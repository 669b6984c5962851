#pragma once

#include "dictionary/engine/T1wordShInfo.h"
#include "dictionary/engine/TWordTable.h"
#include "dictionary/engine/TkingXml.h"
#include "dictionary/engine/TwdFreq.h"
#include "dictionary/engine/TwordsSetShInfo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TStarDicLib;
class WordCollator;

// The dictionaries the learner chose, in the learner's order, looked up
// together: one word, or a whole list of words (the words of a subtitle, of a
// pasted text) at once, keeping per word and dictionary the entry found and
// whether it was found as written or through its base form. The result pages
// are rendered from these results. Main thread only.
class TStarDicLibS {
 public:
  // (word position, dictionary position, dictionary count, word count)
  using ProgressCallback = std::function<void(int, int, int, int)>;

  // `programDir` (ending with '/') holds the level tables; empty means the
  // program folder.
  explicit TStarDicLibS(const QString &programDir = {});
  ~TStarDicLibS();
  TStarDicLibS(const TStarDicLibS &) = delete;
  TStarDicLibS &operator=(const TStarDicLibS &) = delete;

  // Opens one dictionary per ".ifo" name and keeps those that are valid.
  void Open(const QStringList &ifoFileNames, bool loadIndex);
  int DictCount() const { return int(m_dicts.size()); }
  TStarDicLib &Dict(int i) { return *m_dicts[size_t(i)]; }

  // Looks the word up in the current dictionary; a word not found gets the
  // entry before its insertion point.
  bool LookupIn(const QString &word, qint32 &entry);
  // Every lookup takes a word trimmed and composed (LookupForm), so an accent
  // typed apart finds what a subtitle's word finds.
  void LookupWord(const QString &word);
  // Words of a lesson, with their levels as they stand in it (JudgeText).
  void LookupWordSet1(const QStringList &words, const TextLanguage &lesson);
  void LookupWordSet2(const QStringList &words, const TextLanguage &lesson);
  // Up to 51 headwords from the last one-word lookup's word on, merged from
  // all dictionaries in StarDict order.
  void ListNeighbourWords(const QString &word, QStringList &target);
  // The languages of a lesson's lines, with the levels of its words.
  TextLanguage JudgeText(const QStringList &lines) const { return m_wdFreq.JudgeText(lines); }

  // Page bodies: the looked-up words hardest first (words of one level in the
  // order of their lesson's language), then per dictionary its name and the
  // entries of the words. False (nothing to show) when an article could not be
  // read. A sentence of word set 1's lesson shows English levels only when it
  // is an English line; the words of set 2 show theirs as in their lesson.
  bool RenderWordSet1Html(const QString &sentence, QString &body);
  bool RenderWordSet2Html(const QStringList &words, QString &body);
  bool RenderWordHtml(const QString &word, QString &body);
  // An article of type "k" as paragraphs; empty when it is not well-formed.
  QString RenderKingXml(const QString &article);

  const T1wordShInfo &OneWord() const { return m_oneWord; }
  const TwordsSetShInfo &WordSet1() const { return m_wordSet1; }
  const TwordsSetShInfo &WordSet2() const { return m_wordSet2; }
  void SetProgressCallback(ProgressCallback callback) { m_progress = std::move(callback); }
  void SetShowLevel(bool show) { m_showLevel = show; }
  bool ShowLevel() const { return m_showLevel; }

 private:
  struct PageWord {
    QString word;
    qint32 level = 0;
    QList<qint32> entries;
    QList<TfoundState> states;
  };

  // How a page shows the levels of a word set's words.
  enum class LineLevels { AsInLesson, English, Other };

  void LookupWordInto(const QString &word, qint32 &entry, TfoundState &state);
  void LookupWordSet(TwordsSetShInfo &set, const QStringList &words, const TextLanguage &lesson);
  bool RenderWordSetHtml(const TwordsSetShInfo &set, const QStringList &words, LineLevels levels,
                         QString &body);
  const WordCollator &CollatorFor(const QString &language);
  bool RenderPage(const QList<PageWord> &words, bool withLevels, QString &page);
  bool RenderEntry(TStarDicLib &dict, qint32 entry, QString &body);
  QString HeadLine(const QList<PageWord> &words, bool withLevels);

  int m_current = 0;
  std::unique_ptr<TkingXml> m_kingXml;
  bool m_showLevel = false;
  T1wordShInfo m_oneWord;
  TwordsSetShInfo m_wordSet1;
  TwordsSetShInfo m_wordSet2;
  std::vector<std::unique_ptr<TStarDicLib>> m_dicts;
  ProgressCallback m_progress;
  TWordValueList m_levelNames;
  int m_levelNamesLanguage = -1;  // the interface language they are in
  TwdFreq m_wdFreq;
  std::unique_ptr<WordCollator> m_collator;
  QString m_collatorLanguage;
};
