/*
 * Joins the rows into one text with an anchor position for each, has the engine compare it with
 * the reference text and hands out the marked result split by row. GetRowResults needs a Run
 * first.
 */
#include "subtitle_views/editor/TSrtEdor_compH_script.h"

#include "subtitles/TSrtHandle_base.h"

void TSrtEdor_compH_script::BuildSubtitleText() {
  m_rowAnchors.clear();
  QStringList lines;
  qint32 position = 1;
  const int count = m_subtitle ? m_subtitle->GetCount() : 0;
  for (int row = 0; row < count; ++row) {
    const QString line = RowText(m_subtitle, row);
    m_rowAnchors.append({position, RowAnchor(row)});
    lines.append(line);
    // Positions count from 1 and include the CR LF: rows "abc" and "de" start at 1 and 6.
    position += qint32(line.size()) + 2;
  }
  m_subtitleText = lines.join(QStringLiteral("\r\n"));
}

void TSrtEdor_compH_script::Run() {
  BuildSubtitleText();
  SetEngineOptions(kMarkLearner);
  m_engine.LearnerMarkers = m_rowAnchors;
  m_result = CompareTexts(m_referenceText, m_subtitleText);
}

// Blank rows at the end leave no anchor in the result: they have an empty one.
QStringList TSrtEdor_compH_script::GetRowResults() const {
  QStringList results = SplitAtRowAnchors(m_result);
  const qsizetype rows = m_subtitle ? m_subtitle->GetCount() : 0;
  if (results.size() < rows) results.resize(rows);
  return results;
}
