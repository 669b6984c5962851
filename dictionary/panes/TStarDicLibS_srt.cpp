/*
 * Keeps one dictionary set together with the filter settings, and cuts texts into word lists for
 * it. Open comes first: it stores the filter that FilterWords reads later and decides whether the
 * current set can stay.
 */
#include "dictionary/panes/TStarDicLibS_srt.h"

#include "dictionary/engine/TWordTable.h"
#include "dictionary/engine/TfilterWordS.h"
#include "dictionary/engine/WordSplit.h"

TStarDicLibS_srt::TStarDicLibS_srt(const QString &programDir)
    : m_set(std::make_unique<TStarDicLibS>(programDir)), m_programDir(programDir) {}

TStarDicLibS_srt::~TStarDicLibS_srt() = default;

bool TStarDicLibS_srt::Open(const QString &filterFile, bool studyOnly,
                            TStarDicLibS::ProgressCallback progress, const QStringList &ifoFiles) {
  // Stored before the early return, so a changed filter counts even when the set is kept.
  m_filterFile = filterFile;
  m_studyOnly = studyOnly;
  const QString listText = ifoFiles.join(QStringLiteral("\r\n"));
  // The files' order matters: the same ones rearranged open a new set. m_everOpened lets a first
  // call with an empty list through, which would otherwise equal the empty initial text.
  if (m_everOpened && listText.compare(m_openedListText, Qt::CaseInsensitive) == 0) return false;
  const bool showLevel = m_set->ShowLevel();
  m_set = std::make_unique<TStarDicLibS>(m_programDir);
  m_set->SetShowLevel(showLevel);
  // Set before Open so that the loading itself can report progress.
  m_set->SetProgressCallback(std::move(progress));
  m_set->Open(ifoFiles, true);
  m_openedListText = listText;
  m_everOpened = true;
  ++m_openCount;
  return true;
}

bool TStarDicLibS_srt::LookupSentenceHtml(const QString &text, QString &body) {
  return m_set->RenderWordSet1Html(text, body);
}

void TStarDicLibS_srt::LoadTextWords(const QString &text, bool filter, const TextLanguage *lesson) {
  const QStringList lines = text.split(u'\n');
  const TextLanguage judged = lesson ? *lesson : m_set->JudgeText(lines);
  QStringList words = DistinctWords(lines);
  if (filter) FilterWords(words, judged);
  m_set->LookupWordSet2(words, judged);
}

void TStarDicLibS_srt::FilterWords(QStringList &words, const TextLanguage &lesson) const {
  TfilterWordS filter;
  // Read again on each call, so an edited filter file takes effect at the next lookup.
  filter.LoadFromFile(m_filterFile, m_studyOnly);
  filter.FilterList(words, true, &lesson);
}

QStringList TStarDicLibS_srt::DistinctWords(const QStringList &lines) {
  QStringList words;
  SplitListToWords(lines, words);
  TWordTable table;
  table.AssignWords(words);
  return table.Words();
}
