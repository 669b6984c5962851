#pragma once

#include "subtitle_views/editor/TSrtEdor_compH_base.h"
#include "subtitles/TsubTAux_manager.h"

// Compares each row alone with the reference rows aligned to it by start time.
class TSrtEdor_compH_sentence : public TSrtEdor_compH_base {
 public:
  // Rows past this many get no result.
  static constexpr int kMaxRows = 5000;

  void SetSource(TSrtHandle_base *subtitle, TSrtHandle_base *reference,
                 const QString &referenceText) override;
  void Run() override;
  QStringList GetRowResults() const override { return m_rowResults; }
  // The reference text aligned to a row (after SetSource).
  QString ReferenceTextForRow(int row) const { return m_aux.GetAux1TextForRow(row); }

 private:
  TsubTAux_manager m_aux;
  QStringList m_rowResults;
};
