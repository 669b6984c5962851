#pragma once

#include "tools/vobsub/IVobSubPrompts.h"

class QWidget;

// The VobSub extraction's boxes as real modal message boxes.
class TVobSubMessageBoxes : public IVobSubPrompts {
 public:
  void ShowError(const QString &text) override;
  Answer AskContinue(const QString &text) override;
};
