#pragma once

#include <QHashFunctions>
#include <QString>

// Character and paragraph formats of the rich document. Plain values only (no
// QFont or QColor, which live in Qt Gui), so the model builds with Qt Core.

// Effect bits, in the order the rich-edit attributes number them.
enum RichStyle : quint8 {
  kStyleBold = 1,
  kStyleItalic = 2,
  kStyleUnderline = 4,
  kStyleStrikeOut = 8,
};

// Which parts of a RichCharFormat a format write changes.
enum RichFormatPart : quint16 {
  kPartFace = 1 << 0,
  kPartSize = 1 << 1,
  kPartBold = 1 << 2,
  kPartItalic = 1 << 3,
  kPartUnderline = 1 << 4,
  kPartStrikeOut = 1 << 5,
  kPartHidden = 1 << 6,
  kPartColor = 1 << 7,
  kPartBackColor = 1 << 8,
  kPartCharset = 1 << 9,
  kPartPitch = 1 << 10,
  kPartStyle = kPartBold | kPartItalic | kPartUnderline | kPartStrikeOut,
  kPartAll = 0x7ff,
};

struct RichCharFormat {
  QString face = QStringLiteral("Arial");
  int sizeTwips = 240;  // points x 20
  quint8 style = 0;     // RichStyle bits
  bool hidden = false;
  bool autoColor = true;  // the window's text colour
  quint32 color = 0;      // 0xRRGGBB when not automatic
  bool autoBackColor = true;
  quint32 backColor = 0xffffff;
  int charset = 0;  // Windows charset number (0 ANSI, 134 GB2312, ...)
  int pitch = 0;    // 0 default, 1 fixed, 2 variable

  // Copies the parts named in `mask` from `other`.
  void apply(const RichCharFormat &other, quint16 mask);
  bool operator==(const RichCharFormat &) const = default;
};

size_t qHash(const RichCharFormat &format, size_t seed = 0);

enum class RichAlignment : quint8 { Left, Center, Right, Justify };

struct RichParaFormat {
  RichAlignment alignment = RichAlignment::Left;
  bool bullet = false;
  bool operator==(const RichParaFormat &) const = default;
};
