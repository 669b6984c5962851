#pragma once

#include "aatext/TAAOutSkin.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <stdexcept>
#include <vector>

class QImage;
class TAAFontW;

// Supersampling quality; stored as one byte. Unknown values act as aqNone.
enum TAAQuality : quint8 { aqHigh = 0, aqNormal = 1, aqLow = 2, aqNone = 3 };

class EInvalidLine : public std::runtime_error {
 public:
  EInvalidLine() : std::runtime_error("Invalid line!") {}
};

// A line's box in target pixels and where the text starts inside it
// ((0, 0) unless the font is rotated).
struct TAAMeasure {
  QSize Size{0, 0};
  QPoint Start;
};

// The 8-bit coverage mask of one rendered line: 0 = no ink, 255 = full ink,
// rows padded to 4 bytes, row 0 at the top.
class TAAMaskW {
 public:
  explicit TAAMaskW(TAAFontW *owner);
  virtual ~TAAMaskW() = default;
  TAAMaskW(const TAAMaskW &) = delete;
  TAAMaskW &operator=(const TAAMaskW &) = delete;

  void Assign(const TAAMaskW &source);
  void CopySettings(const TAAMaskW *source);

  quint8 Quality() const { return FQuality; }
  void SetQuality(quint8 quality);
  int Scale() const { return FScale; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int RowLength() const { return FRowLength; }
  int WorkRowLength() const { return FWorkRowLength; }
  TAAOutSkin &OutSkin() { return FOutSkin; }
  TAAFontW *Owner() const { return FOwner; }

  // Row y (0 = top); raises EInvalidLine outside 0..Height-1.
  quint8 *RowAt(int y);
  const quint8 *RowAt(int y) const;
  // A zeroed mask of the given size.
  void SetSize(int width, int height);

  virtual TAAMeasure MeasureText(const QString &text);
  void RenderMask(const QString &text);
  virtual void RenderOutlinedMask(const QString &text);

  void ApplyEdgeOutline();
  void ApplyBlur(int amount);
  void ApplySpray(int amount);
  void MirrorHorizontally();
  void MirrorVertically();

 protected:
  void Render(const QString &text, bool outlined);
  // Takes a work bitmap of Width*Scale x Height*Scale samples as the new data.
  void LoadWorkBitmap(QImage &work, bool outlined);

 private:
  TAAFontW *FOwner;
  quint8 FQuality = aqNormal;
  int FScale = 3;
  int FWidth = 0;
  int FHeight = 0;
  int FRowLength = 0;
  int FWorkRowLength = 0;
  std::vector<quint8> FData;
  TAAOutSkin FOutSkin;
};
