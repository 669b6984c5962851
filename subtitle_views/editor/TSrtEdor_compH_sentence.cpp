/*
 * Compares the rows one by one, so the results need no anchors; SetSource must come before Run, as
 * it sets up the alignment that gives each row its reference text.
 */
#include "subtitle_views/editor/TSrtEdor_compH_sentence.h"

#include "subtitles/TSrtHandle_base.h"

void TSrtEdor_compH_sentence::SetSource(TSrtHandle_base *subtitle, TSrtHandle_base *reference,
                                        const QString &referenceText) {
  TSrtEdor_compH_base::SetSource(subtitle, reference, referenceText);
  m_aux.SetHandles(subtitle, reference, nullptr);
}

void TSrtEdor_compH_sentence::Run() {
  m_rowResults.clear();
  if (!m_subtitle) return;
  const int count = std::min(m_subtitle->GetCount(), kMaxRows);
  const int mode = Mode;
  Mode = kModeAuto;  // each pair is small: one plain run
  SetEngineOptions(kMarkNone);
  for (int row = 0; row < count; ++row)
    m_rowResults.append(CompareTexts(ReferenceTextForRow(row), RowText(m_subtitle, row)));
  // The caller's choice is put back after the loop.
  Mode = mode;
}
