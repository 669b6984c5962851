#pragma once

#include "shell/subtitle_manager/ISubtDialogs.h"

// The subtitle manager's dialogs as the program shows them: each created for
// one use, in the UI language, shown modally and freed.
class TSubtDialogs : public ISubtDialogs {
 public:
  TSubtFileSet ShowSubtConfig(const TSubtFileSet *preselection) override;
  QString NewBlankSubt(quint32 mode) override;
};
