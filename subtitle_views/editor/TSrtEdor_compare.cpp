#include "subtitle_views/editor/TSrtEdor_compare.h"

#include "foundation/ConstStrings.h"
#include "subtitle_views/editor/TFmtool_docCompare_srtEditor.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace {

// The marks a row's own text must never carry into the counting.
const QString kMarks = QStringLiteral("@#$%");

QString collapseBlanks(const QString &text) {
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  return QString(text).replace(blanks, QStringLiteral(" "));
}

// Font tags dropped, the row's own marks neutralised, the underline and
// strike tags turned into the marks "@" "#" and "$" "%".
QString markedForCounting(const QString &result) {
  QString text = collapseBlanks(result);
  for (const char *tag : {"<font color=\"#0000FF\">", "<font color=\"#FF0000\">",
                          "<font color=\"#000000\">", "</font>"})
    text.remove(QLatin1String(tag));
  for (QChar &c : text)
    if (kMarks.contains(c)) c = u'z';
  text.replace(QLatin1String("<u>"), QLatin1String("@"))
      .replace(QLatin1String("</u>"), QLatin1String("#"))
      .replace(QLatin1String("<strike>"), QLatin1String("$"))
      .replace(QLatin1String("</strike>"), QLatin1String("%"));
  return collapseBlanks(text);
}

// Where a letter of the marked text stands: in both texts, only in the
// reference (missing) or only in the learner's text (added).
enum class Side { Both, Reference, Learner };
struct Letter {
  QChar c;
  Side side;
};

QList<Letter> lettersOf(const QString &marked) {
  QList<Letter> letters;
  Side side = Side::Both;
  for (const QChar c : marked) {
    if (c == u'@')
      side = Side::Reference;
    else if (c == u'$')
      side = Side::Learner;
    else if (c == u'#' || c == u'%')
      side = Side::Both;
    else
      letters.append({c, side});
  }
  return letters;
}

// Whether, seen from the text that lacks the `other` side's letters, a blank
// or the end comes next when walking from `at` by `step`.
bool boundedAt(const QList<Letter> &letters, qsizetype at, int step, Side other) {
  for (; at >= 0 && at < letters.size(); at += step)
    if (letters[at].side != other) return letters[at].c == u' ';
  return true;
}

// The words of both texts as they stand side by side: runs of letters between
// blanks of either text.
int wordsOfBoth(const QList<Letter> &letters) {
  int words = 0;
  bool inWord = false;
  for (const Letter &l : letters) {
    if (l.c == u' ') {
      inWord = false;
    } else if (!inWord) {
      inWord = true;
      ++words;
    }
  }
  return words;
}

QString learnerText(const QList<Letter> &letters) {
  QString text;
  for (const Letter &l : letters)
    if (l.side != Side::Reference) text += l.c;
  return text;
}

// Words typed right: runs of common letters that are whole words in both
// texts, so a word with a letter missed or added, or glued to its neighbour
// in one text, never counts.
int rightWords(const QList<Letter> &letters) {
  int right = 0;
  for (qsizetype a = 0; a < letters.size();) {
    if (letters[a].side != Side::Both || letters[a].c == u' ') {
      ++a;
      continue;
    }
    qsizetype b = a;
    while (b + 1 < letters.size() && letters[b + 1].side == Side::Both && letters[b + 1].c != u' ')
      ++b;
    if (boundedAt(letters, a - 1, -1, Side::Reference) &&
        boundedAt(letters, b + 1, 1, Side::Reference) &&
        boundedAt(letters, a - 1, -1, Side::Learner) && boundedAt(letters, b + 1, 1, Side::Learner))
      ++right;
    a = b + 1;
  }
  return right;
}

QString rate(int part, int whole) {
  return QString::asprintf("%2.1f", whole > 0 ? part * 100.0 / whole : 0.0);
}

std::unique_ptr<TSrtHandle_base> loadReference(const QString &fileName) {
  std::unique_ptr<TSrtHandle_base> handle(TsrtH_Pool::NewHandleByExt(fileName));
  if (!handle) return nullptr;
  handle->setParent(nullptr);
  if (auto *lrcRtf = dynamic_cast<TLrcRtfHandle *>(handle.get()))
    lrcRtf->CreateOwnEditorFromFile(fileName);
  else
    handle->LoadFromFile(fileName);
  return handle;
}

}  // namespace

void TSrtEdor_compare::Clear() {
  m_rowResults.clear();
  m_errorCounts.clear();
  m_totalErrors = m_totalWords = m_totalRight = m_referenceWords = 0;
}

bool TSrtEdor_compare::CompareWithFile(TSrtHandle_base *subtitle, const QString &referenceFile) {
  if (!subtitle || !QFileInfo(referenceFile).isFile()) return false;
  const std::unique_ptr<TSrtHandle_base> reference = loadReference(referenceFile);
  if (!reference) return false;
  TFmtool_docCompare_srtEditor compare;
  compare.SetSource(subtitle, reference.get(), QString());
  compare.Run();
  // The reference's own words, by the same alignment the rows were compared with.
  int referenceWords = 0;
  for (int row = 0; row < subtitle->GetCount(); ++row)
    referenceWords += CountWords(compare.Sentence().ReferenceTextForRow(row));
  SetRowResults(compare.GetRowResults(), referenceWords);
  return true;
}

void TSrtEdor_compare::CompareWithText(TSrtHandle_base *subtitle, const QString &referenceText) {
  if (!subtitle) return;
  TFmtool_docCompare_srtEditor compare;
  compare.SetSource(subtitle, nullptr, referenceText);
  compare.Run();
  SetRowResults(compare.GetRowResults(), CountWords(referenceText));
}

bool TSrtEdor_compare::RunCompare(int sourceKind, const QString &path, TSrtHandle_base *subtitle,
                                  const std::function<QString()> &markedBlock) {
  if (sourceKind == kSourceSubtitleFile) return CompareWithFile(subtitle, path);
  if (sourceKind != kSourceNoteBlock || !subtitle || !markedBlock) return false;
  CompareWithText(subtitle, markedBlock());
  return true;
}

void TSrtEdor_compare::SetRowResults(const QStringList &results, int referenceWords) {
  Clear();
  m_rowResults = results.mid(0, kMaxRowResults);
  for (const QString &result : std::as_const(m_rowResults)) {
    const RowCounts counts = CountRowErrors(result);
    m_errorCounts.append(counts.errors);
    m_totalErrors += counts.errors;
    m_totalWords += counts.words;
    m_totalRight += counts.right;
  }
  m_referenceWords = referenceWords;
}

QString TSrtEdor_compare::GetRowResult(int row) const {
  return row >= 0 && row < m_rowResults.size() ? m_rowResults[row] : QStringLiteral("???");
}

int TSrtEdor_compare::GetRowErrors(int row) const {
  return row >= 0 && row < m_errorCounts.size() ? m_errorCounts[row] : -1;
}

QString TSrtEdor_compare::GetSummaryText() const {
  return cnts_Compare_report_R_rate + rate(m_totalRight, m_totalWords) + " \r\n" +
         cnts_Compare_report_R_rate_fromSrc + rate(m_totalRight, m_referenceWords) + " \r\n" +
         cnts_Compare_report_errC_Total + QString::number(m_totalErrors) + " , " +
         cnts_Compare_report_wdsC_FromResult + QString::number(m_totalWords) + " , " +
         cnts_Compare_report_wdsC_FromSrc + QString::number(m_referenceWords) + " ";
}

TSrtEdor_compare::RowCounts TSrtEdor_compare::CountRowErrors(const QString &result) {
  const QString text = markedForCounting(result);
  const QList<Letter> letters = lettersOf(text);
  RowCounts counts;
  counts.words = CountWords(learnerText(letters));
  counts.right = rightWords(letters);
  // Every word of either text that is not typed right is one wrong: a word
  // missed, added or changed, or glued to its neighbour in one text.
  counts.errors = wordsOfBoth(letters) - counts.right;
  return counts;
}

int TSrtEdor_compare::CountWords(const QString &text) {
  return int(collapseBlanks(text).split(u' ', Qt::SkipEmptyParts).size());
}
