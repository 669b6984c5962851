#pragma once

#include "playback/study_bar/TFoloRd_Plan.h"

#include <QString>

// The action editor without its window: the plays take a count, record and
// pause a time by the sentence's length or in seconds. Main thread.
class FoloRdActEditor {
 public:
  // A play that was set by the sentence's length becomes one play.
  explicit FoloRdActEditor(const TRec_foloRdAct &rec);

  bool IsCount() const;
  // "set count" or "set time".
  QString Caption() const;
  const TRec_foloRdAct &Rec() const { return m_rec; }
  // The factor of the sentence's length ("1.2").
  QString FactorText() const;
  // The controls read back: the factor in hundredths is rounded.
  void ReadBack(bool bySentence, double factor, int offsetSec, int seconds);
  // The time rule as the plan shows it ("1.2x + 3").
  QString ResultText() const;

 private:
  TRec_foloRdAct m_rec;
};
