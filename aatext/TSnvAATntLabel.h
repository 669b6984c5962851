#pragma once

#include "aatext/AAColor.h"
#include "aatext/TAABlendW_TntLb.h"
#include "aatext/TAACanvas.h"
#include "aatext/TAAMaskW_TntLb.h"
#include "aatext/TAAOutSkin.h"
#include "aatext/TAAShadow.h"

#include <QLabel>

class TAATextW;

// A plain Unicode label (its text stays ordinary text) with a shadow and an
// outline skin blended under the caption, and the caption's ink blended once
// more on top so it stays crisp. A fresh label's alpha is 0, so no layer shows
// until effects are copied in.
class TSnvAATntLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TSnvAATntLabel(QWidget *parent = nullptr);
  ~TSnvAATntLabel() override;

  TAAShadow &Shadow() { return FShadow; }
  TAAOutSkin &OutSkin() { return FOutSkin; }
  int Alpha() const { return FAlpha; }
  void SetAlpha(int value);
  TColor FontColor() const;
  void SetFontColor(TColor value);
  TColor Color() const;
  void SetColor(TColor value);
  bool Transparent() const { return !autoFillBackground(); }
  void SetTransparent(bool value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool value);

  // Takes parent, caption, geometry, font, colours, alignment, direction,
  // transparency and word wrap of a plain label.
  void CopyFromLabel(const QLabel &label);
  void AssignEffects(const TSnvAATntLabel &label);
  // The font of the text control and the outline skin, shadow and alpha of
  // its effect.
  void AssignFromAAText(TAATextW &text);

  // The masks of the last painted layers (tests look at them).
  const TAAMaskW &TextMask() const { return FTextMask; }
  const TAAMaskW &OutlineMask() const { return FLabelMask; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  // Draws the caption and, on an enabled label, its layers.
  virtual void DoDrawText(QImage &image, const QRect &rect, int flags);

 private:
  int DrawFlags() const;
  void PaintLayers(QImage &image, const QString &text, int flags);
  void BuildMasks(const QString &text, int flags, int height);
  QImage Background();

  TAAShadow FShadow;
  TAAOutSkin FOutSkin;
  int FAlpha = 0;
  bool FShowAccelChar = true;
  TAACanvas FCanvas;
  TAAMaskW_TntLb FLabelMask;
  TAAMaskW FTextMask{nullptr};
  TAAMaskW FShadowMask{nullptr};
  TAABlendW_TntLb FBlend{&FCanvas};
};
