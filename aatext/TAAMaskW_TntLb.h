#pragma once

#include "aatext/TAAMaskW.h"

class QImage;

// The mask of a plain label's layers: its size is set from outside at scale 1,
// and its data comes from the label's own text drawing.
class TAAMaskW_TntLb : public TAAMaskW {
 public:
  TAAMaskW_TntLb() : TAAMaskW(nullptr) {}

  TAAMeasure MeasureText(const QString &text) override;
  void SetLabelSize(const QSize &size);
  // Takes a label-sized 8-bit bitmap of 0 and 255 as the data, dilated by the
  // outline skin's depth when `outlined`.
  void LoadLabelBitmap(QImage &bitmap, bool outlined);
};
