#pragma once

#include "dictionary/engine/TWordTable.h"

// Folds a word list onto base forms that the same list holds: "running" becomes
// "run" when "run" is in the list too.
class TwdListSimilerCheck {
 public:
  // Each word whose base form is in the list is replaced by that base form;
  // its number stays, and the order is kept.
  static void ReduceToBaseForms(TWordValueList &words);
};
