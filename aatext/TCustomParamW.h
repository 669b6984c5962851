/*
 * Holds layout settings on behalf of a control and passes on their changes. Alignment, wrapping,
 * transparency and background picture are stored here, whereas background colour and quality are
 * read from and written to the control itself.
 */
#pragma once

#include "aatext/TAAGraphicControlW.h"
#include "aatext/TNotifyClass.h"

#include <QImage>

// Layout settings of a text control; every change reaches the control.
class TCustomParamW : public TNotifyClass {
 public:
  explicit TCustomParamW(TAAGraphicControlW *control);

  Qt::Alignment Alignment() const { return FAlignment; }
  void SetAlignment(Qt::Alignment value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  const QImage &BackGround() const { return FBackGround; }
  void SetBackGround(const QImage &value);
  TBackGroundMode BackGroundMode() const { return FBackGroundMode; }
  void SetBackGroundMode(TBackGroundMode value);
  TColor BackColor() const { return FControl->Color(); }
  // Nothing is reported from here; the control's own setter handles the change.
  void SetBackColor(TColor value) { FControl->SetColor(value); }
  quint8 Quality() const { return FControl->AAFont().Mask().Quality(); }
  void SetQuality(quint8 value);
  TAAGraphicControlW *Control() const { return FControl; }

 protected:
  // For derived setters: an equal value returns early, so the control is not asked for needless
  // work.
  template <typename T>
  void store(T &field, T value) {
    if (field == value) return;
    field = value;
    Changed();
  }

 private:
  // Not owned. The change handler captures the same pointer, so the control must outlive this
  // object.
  TAAGraphicControlW *FControl;
  Qt::Alignment FAlignment = Qt::AlignLeft;
  bool FWordWrap = false;
  bool FTransparent = false;
  QImage FBackGround;
  TBackGroundMode FBackGroundMode = bmCenter;
};
