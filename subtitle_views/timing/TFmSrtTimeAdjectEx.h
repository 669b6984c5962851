#pragma once

#include "subtitle_views/timing/TFmSrtTimeAdject.h"

// Stretches the times of the chosen files between the delta time and the
// media's end by the stretch value; applied on click, one undo step each.
class TFmSrtTimeAdjectEx : public TFmSrtTimeAdject {
 public:
  TFmSrtTimeAdjectEx(ITimeAdjustHost &host, QWidget *parent = nullptr);

  QWidget *pnlStretch;
  QLineEdit *mkTimeStretch;
  TSpinButton *MkSpinStretch;
  QCheckBox *ckbMinusStretch;
  QCheckBox *Cbx_MatchAtEnd;
  TTimeEdSet *StretchTime;

  void btnapplyClick();

 protected:
  bool apply(const QStringList &paths) override;
};
