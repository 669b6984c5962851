#pragma once

#include "aatext/TAAEffect.h"
#include "aatext/TCustomParamW.h"

#include <QStringList>

enum TLabelEffect { leOnlyALine = 0, leUntilNextLabel = 1 };

constexpr int kRowPitchMin = -100;  // percent of the line height
constexpr int kRowPitchMax = 150;

// The text of a TAATextW: its lines, effect, row pitch and how far a font tag
// reaches.
class TCustomTextParamW : public TCustomParamW {
 public:
  explicit TCustomTextParamW(TAAGraphicControlW *control);

  const QStringList &Lines() const { return FLines; }
  void SetLines(const QStringList &value);
  TAAEffect &FontEffect() { return FFontEffect; }
  // Copies the effect without reporting; the caller asks for the redraw.
  void SetFontEffect(const TAAEffect &value);
  int RowPitch() const { return FRowPitch; }
  void SetRowPitch(int value);
  TLabelEffect LabelEffect() const { return FLabelEffect; }
  void SetLabelEffect(TLabelEffect value);
  void Assign(const TNotifyClass &source) override;

 private:
  QStringList FLines;
  TAAEffect FFontEffect;
  int FRowPitch = 20;
  TLabelEffect FLabelEffect = leUntilNextLabel;
};
