#pragma once

#include "tools/ocrfix/TLI_issueRules.h"

// The repair rules built from the shipped default lists.
inline TLI_issueRules DefaultOcrRules() {
  TLI_issueRules rules;
  rules.BuildRules(TLI_issueRules::DefaultStartLines(), TLI_issueRules::DefaultMiddleLines(),
                   TLI_issueRules::DefaultEndLines(), TLI_issueRules::DefaultPunctuation());
  return rules;
}
