#pragma once

#include "aatext/TAACanvas.h"
#include "aatext/TAAFontWEx.h"
#include "aatext/TAATextFont.h"

#include <QWidget>

class QPainter;

enum TBackGroundMode { bmTiled = 0, bmStretched = 1, bmCenter = 2, bmNormal = 3 };

// How the control sits in its parent; automatic sizing only grows the sides
// the alignment leaves free.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// Base of the anti-aliased text controls: the update lock, the redraw rules,
// the copy of the parent's picture and the background drawing. Drawing goes
// to an off-screen image that paintEvent copies.
class TAAGraphicControlW : public QWidget {
  Q_OBJECT

 public:
  explicit TAAGraphicControlW(QWidget *parent = nullptr);
  ~TAAGraphicControlW() override;

  // Changes are absorbed while the lock is held; EndUpdate doesn't redraw, so
  // the caller follows it with Changed().
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  // Redraws when loaded, auto-updating and not locked.
  void Changed();
  // Marks the control loaded (as after reading its form) and runs AfterLoad.
  void Loaded();
  bool IsLoaded() const { return FLoaded; }

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  bool AutoUpdate() const { return FAutoUpdate; }
  void SetAutoUpdate(bool value) { FAutoUpdate = value; }
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value) { FAlign = value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TColor FontColor() const { return FFontColor; }
  TAATextFont TextFont() const { return {font(), FFontColor}; }
  void SetTextFont(const TAATextFont &value);

  TAAFontWEx &AAFont() { return FAAFont; }

 signals:
  void mouseEnter();
  void mouseLeave();

 protected:
  virtual void PaintCanvas(QPainter &painter);
  virtual void AfterLoad();
  virtual void Redraw();

  // The parent's picture under the control, with the earlier overlapping
  // siblings painted over it; the control's colour where there is no parent.
  QImage CopyParentImage();
  static void DrawBackground(QImage &image, const QRect &rect, TBackGroundMode mode,
                             const QImage &picture, TColor brush);

  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;

  TAACanvas FCanvas;
  int FWrapAdjust = 0;  // lowers every wrap limit

 private:
  TAAFontWEx FAAFont;
  bool FLoaded = false;
  bool FAutoUpdate = true;
  bool FAutoSize = true;
  bool FPainting = false;
  bool FCopyingParent = false;
  int FUpdateCount = 0;
  int FLastWidth = -1;
  int FLastHeight = -1;
  TAlign FAlign = TAlign::alNone;
  TColor FColor = kClBtnFace;
  TColor FFontColor = kClBlack;
};

// Holds the update lock for a scope, so an early return or a throw can't leave
// the control locked.
class TAAUpdateLock {
 public:
  explicit TAAUpdateLock(TAAGraphicControlW &control) : FControl(control) {
    FControl.BeginUpdate();
  }
  ~TAAUpdateLock() { FControl.EndUpdate(); }
  TAAUpdateLock(const TAAUpdateLock &) = delete;
  TAAUpdateLock &operator=(const TAAUpdateLock &) = delete;

 private:
  TAAGraphicControlW &FControl;
};
