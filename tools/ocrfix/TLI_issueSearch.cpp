/*
 * Keeps the list of candidate files for the window. AddFolder and AddFile add paths once each,
 * FilterLanguage then takes out files that are mostly not Latin text, and TroubleFiles returns
 * those left that the rules find trouble in.
 */
#include "tools/ocrfix/TLI_issueSearch.h"

#include "foundation/FileUtils.h"
#include "platform/win/CodePages.h"
#include "tools/ocrfix/TLI_issueFile.h"

#include <QFileInfo>

#include <algorithm>

bool TLI_issueSearch::listed(const QString &path) const {
  // Exact comparison of the path text: one file spelt in two ways is listed twice.
  return std::any_of(m_entries.begin(), m_entries.end(),
                     [&path](const TEntry &entry) { return entry.path == path; });
}

void TLI_issueSearch::AddFolder(const QString &folder, const Progress &onPath) {
  for (const QString &path : TLI_issueFile::FindSrtFiles(folder)) {
    if (onPath) onPath(path);
    // A second search lists nothing twice; dropped files stay.
    if (!listed(path)) m_entries.append({path, IsUtf16LeFile(path)});
  }
}

bool TLI_issueSearch::AddFile(const QString &path) {
  if (listed(path)) return false;
  m_entries.append({path, IsUtf16LeFile(path)});
  return true;
}

void TLI_issueSearch::FilterLanguage(const Progress &onPath) {
  const int codePage = CodePages::systemAnsiCodePage();
  m_report.clear();
  m_englishReport.clear();
  // Goes from the end so that removeAt shifts only entries already seen. The reports therefore run
  // in reverse list order.
  for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
    TLI_issueFile file;
    // A file that is gone or can't be read stays in the list but gets no report line.
    if (!QFileInfo(m_entries[i].path).isFile() || !file.Load(m_entries[i].path)) continue;
    if (onPath) onPath(m_entries[i].path);
    m_entries[i].unicode = file.IsUnicode();
    int c = 0, w = 0;
    const bool nonLatin = TLI_issueFile::IsMostlyNonLatin(file.Lines(), codePage, &c, &w);
    m_report << CountLine(c, w, m_entries[i].path);
    if (nonLatin)
      m_entries.removeAt(i);
    else
      m_englishReport << CountLine(c, w, m_entries[i].path);
  }
}

// Loads each file again and leaves m_entries alone, so other rules can be tried on the same list.
QList<TLI_issueSearch::TEntry> TLI_issueSearch::TroubleFiles(const TLI_issueRules &rules) const {
  QList<TEntry> trouble;
  for (const TEntry &entry : m_entries) {
    TLI_issueFile file;
    if (file.Load(entry.path) && file.IsTrouble(rules)) trouble << entry;
  }
  return trouble;
}

QString TLI_issueSearch::CountLine(int doubleByteCount, int wordCount, const QString &path) {
  // The path goes in last, so a "%1" in a file name isn't taken for a placeholder. Counts are
  // padded to six places.
  return QStringLiteral("%1  / %2    %3").arg(doubleByteCount, 6).arg(wordCount, 6).arg(path);
}

QString TLI_issueSearch::OverText(int troubleCount) {
  return QStringLiteral("  over !  There are  %1 trouble srts ").arg(troubleCount);
}
