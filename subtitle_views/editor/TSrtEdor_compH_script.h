#pragma once

#include "subtitle_views/editor/TSrtEdor_compH_base.h"

// Compares all rows, joined as one text with an anchor at each row's start,
// against one reference text, then splits the result at the anchors.
class TSrtEdor_compH_script : public TSrtEdor_compH_base {
 public:
  void Run() override;
  QStringList GetRowResults() const override;

 private:
  void BuildSubtitleText();

  QString m_result;
};
