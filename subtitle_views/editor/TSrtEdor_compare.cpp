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

int markedWords(const QString &text) {
  int errors = 0;
  for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
    if (std::any_of(word.begin(), word.end(), [](QChar c) { return kMarks.contains(c); })) ++errors;
  return errors;
}

// A span holding k blanks has k + 1 words, but only its two end words carry a mark.
int innerSpanWords(const QString &text) {
  int extra = 0;
  QChar closer;
  int blanks = 0;
  for (const QChar c : text) {
    if (closer.isNull()) {
      if (c == u'@') closer = u'#';
      if (c == u'$') closer = u'%';
      blanks = 0;
    } else if (c == closer) {
      if (blanks > 1) extra += blanks - 1;
      closer = QChar();
    } else if (c == u' ') {
      ++blanks;
    }
  }
  return extra;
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
  m_wordCounts.clear();
  m_totalErrors = m_totalWords = m_referenceWords = 0;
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
    int errors = 0, words = 0;
    CountRowErrors(result, &errors, &words);
    m_errorCounts.append(errors);
    m_wordCounts.append(words);
    m_totalErrors += errors;
    m_totalWords += words;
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
  const int right = m_totalWords - m_totalErrors;
  return cnts_Compare_report_R_rate + rate(right, m_totalWords) + " \r\n" +
         cnts_Compare_report_R_rate_fromSrc + rate(right, m_referenceWords) + " \r\n" +
         cnts_Compare_report_errC_Total + QString::number(m_totalErrors) + " , " +
         cnts_Compare_report_wdsC_FromResult + QString::number(m_totalWords) + " , " +
         cnts_Compare_report_wdsC_FromSrc + QString::number(m_referenceWords) + " ";
}

void TSrtEdor_compare::CountRowErrors(const QString &result, int *errors, int *words) {
  const QString text = markedForCounting(result);
  *errors = markedWords(text) + innerSpanWords(text);
  static const QRegularExpression struck(QStringLiteral("\\$[^%]*%"));
  *words = CountWords(QString(text).remove(struck));
}

int TSrtEdor_compare::CountWords(const QString &text) {
  return int(collapseBlanks(text).split(u' ', Qt::SkipEmptyParts).size());
}
