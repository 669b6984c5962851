#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TSrtHandle_base;

// The editor's last comparison: one marked text, error count and word counts
// per row, their totals and the summary shown in the subtitle bar.
class TSrtEdor_compare {
 public:
  static constexpr int kMaxRowResults = 5000;
  // Reference source kinds the editor compares with.
  enum SourceKind { kSourceSubtitleFile = 1, kSourceNoteBlock = 3 };

  void Clear();
  // Compares `subtitle` sentence by sentence with the subtitle file
  // `referenceFile`. A file that does not exist leaves the last results and
  // gives false.
  bool CompareWithFile(TSrtHandle_base *subtitle, const QString &referenceFile);
  // Compares all rows of `subtitle` as one script with `referenceText`.
  void CompareWithText(TSrtHandle_base *subtitle, const QString &referenceText);
  // A comparison with the media's reference: a subtitle file (`path`) or the
  // note window's marked block (asked only for that kind). False, the last
  // results kept, for another kind or a missing file.
  bool RunCompare(int sourceKind, const QString &path, TSrtHandle_base *subtitle,
                  const std::function<QString()> &markedBlock);
  // Stores the row results (at most kMaxRowResults) with their counts.
  void SetRowResults(const QStringList &results, int referenceWords);

  // The row's marked text, or "???" when it has none.
  QString GetRowResult(int row) const;
  // -1 when the row has no result.
  int GetRowErrors(int row) const;
  int RowCount() const { return int(m_rowResults.size()); }
  int TotalErrors() const { return m_totalErrors; }
  // Words the learner typed, and those of them typed right.
  int TotalWords() const { return m_totalWords; }
  int TotalRightWords() const { return m_totalRight; }
  int ReferenceWords() const { return m_referenceWords; }
  // The rates are the right words of the typed ones and of the reference's.
  QString GetSummaryText() const;

  struct RowCounts {
    int errors = 0;  // words of either text not typed right: missed, added or changed
    int words = 0;   // words of the learner's text
    int right = 0;   // of those, the ones the reference holds as they stand
  };
  static RowCounts CountRowErrors(const QString &result);
  static int CountWords(const QString &text);

 private:
  QStringList m_rowResults;
  QList<int> m_errorCounts;
  int m_totalErrors = 0;
  int m_totalWords = 0;
  int m_totalRight = 0;
  int m_referenceWords = 0;
};
