/*
 * Ties marked comparison results back to subtitle rows through text anchors and dresses the
 * engine's segments in HTML tags. A derived Run first calls SetEngineOptions, which installs
 * FormatBlock as the engine's formatter, then CompareTexts, which loads the two texts, runs the
 * engine in Mode and returns the marked text. Where anchors were put in, SplitAtRowAnchors cuts
 * that text into rows again.
 */
#include "subtitle_views/editor/TSrtEdor_compH_base.h"

#include "subtitles/SubtitleTime.h"
#include "subtitles/TSrtHandle_base.h"

namespace {

const QLatin1String kAnchorHead("@!_");
constexpr int kAnchorCloseMin = 3;  // the closing "_" counted from the "@"
// Leaves room for five digits, so rows 0 to 99999 can be read back; RowAnchor itself checks no
// range.
constexpr int kAnchorCloseMax = 8;

// The length of the anchor starting at `at`, or 0; `row` gets its number.
int anchorAt(const QString &text, qsizetype at, int *row) {
  if (!QStringView(text).mid(at).startsWith(kAnchorHead)) return 0;
  const qsizetype digitsFrom = at + kAnchorHead.size();
  const qsizetype last = std::min<qsizetype>(at + kAnchorCloseMax, text.size() - 1);
  for (qsizetype close = at + kAnchorCloseMin; close <= last; ++close) {
    if (text[close] != u'_') {
      if (!text[close].isDigit()) return 0;
      continue;
    }
    if (close == digitsFrom) return 0;
    bool ok = false;
    *row = QStringView(text).mid(digitsFrom, close - digitsFrom).toInt(&ok);
    // For "@!_12_" the closing mark is at offset 5, so row becomes 12 and the length 6.
    return ok && *row >= 0 ? int(close - at + 1) : 0;
  }
  return 0;
}

}  // namespace

// Both lists are indexed by segment kind and must keep the same order and length; the last two
// kinds have no tags.
TSrtEdor_compH_base::TSrtEdor_compH_base()
    : m_openTags{"<font color=\"#0000FF\"><u>", "<font color=\"#FF0000\"><strike>",
                 "<font color=\"#000000\">", "", ""},
      m_closeTags{"</u></font>", "</strike></font>", "</font>", "", ""} {}

TSrtEdor_compH_base::~TSrtEdor_compH_base() = default;

void TSrtEdor_compH_base::SetSource(TSrtHandle_base *subtitle, TSrtHandle_base *reference,
                                    const QString &referenceText) {
  m_subtitle = subtitle;
  m_reference = reference;
  m_referenceText = referenceText;
}

QString TSrtEdor_compH_base::RowAnchor(int row) {
  return kAnchorHead + QString::number(row) + u'_';
}

QStringList TSrtEdor_compH_base::SplitAtRowAnchors(const QString &marked) {
  QStringList results;
  int row = -1;
  qsizetype from = 0;
  const auto close = [&](qsizetype to) {
    if (row < 0) return;
    // Rows without an anchor get an empty text: anchors for rows 0 and 2 give three entries.
    if (results.size() <= row) results.resize(row + 1);
    results[row] += marked.mid(from, to - from);
  };
  for (qsizetype at = marked.indexOf(u'@'); at >= 0; at = marked.indexOf(u'@', at + 1)) {
    int next = -1;
    const int length = anchorAt(marked, at, &next);
    if (length == 0) continue;
    close(at);
    row = next;
    from = at + length;
    // Stepping back one lets the next search, from at + 1, find an anchor that follows directly,
    // as after a blank row.
    at = from - 1;
  }
  close(marked.size());
  return results;
}

// A blank row shows "No. <n>" where most rows are blank; the learner typed nothing there.
QString TSrtEdor_compH_base::RowText(const TSrtHandle_base *handle, int row) {
  return TrimControls(handle->GetRawText(row)).isEmpty() ? QString() : handle->GetText(row);
}

QString TSrtEdor_compH_base::FormatBlock(const QString &text, int kind) const {
  const TdocCompareOptions &options = m_engine.Options;
  if (!options.RichTextOutput) return text;
  if (kind == kSegAdded && options.HideAdded) return {};
  // Blank segments get no tags, so spaces and line breaks pass through as they are.
  if (text.trimmed().isEmpty()) return text;
  const int tags = kind == kSegLearnMarker ? kSegRefMarker : kind;
  if (tags < 0 || tags >= m_openTags.size()) return text;
  return m_openTags[tags] + text + m_closeTags[tags];
}

void TSrtEdor_compH_base::SetEngineOptions(int markerMode) {
  TdocCompareOptions &options = m_engine.Options;
  options.StrikeOutAdded = true;
  options.UnderlineMissing = true;
  options.MarkerMode = markerMode;
  options.RichTextOutput = true;
  options.RawOutput = true;
  // The lambda holds this object's address, which stays right because the class cannot be copied.
  m_engine.Formatter = [this](const QString &text, int kind) { return FormatBlock(text, kind); };
}

QString TSrtEdor_compH_base::CompareTexts(const QString &reference, const QString &learner) {
  m_engine.SetTexts(reference, learner, true);
  m_engine.Reset();
  switch (Mode) {
    case kModeDirect:
      m_engine.CompareDirect();
      break;
    case kModeSectioned:
      m_engine.CompareSectioned();
      break;
    default:
      m_engine.Run();
  }
  return m_engine.GetResultRtf();
}
