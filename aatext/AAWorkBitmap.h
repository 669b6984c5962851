#pragma once

#include <QtGlobal>

#include <vector>

class QFont;
class QImage;
class QString;
class QPainterPath;
class QPoint;
class QSize;
class QTransform;

// The supersampled 8-bit work bitmap of one rendered line: one byte per
// sample, 0 = no ink, 255 = ink. QImage pads its rows to 4 bytes, which is the
// row length the outline radius is derived from.

// A work bitmap of the given size from one of a few per-thread slots, whose
// memory is kept between lines: fresh megabyte-sized buffers cost more in page
// faults than drawing into them. The contents are left as they were.
constexpr int kWorkImageSlots = 2;
QImage &WorkImage(int slot, QSize size);

// The font at `scale` times its size, drawn without smoothing so that every
// sample is either ink or background.
QFont ScaledWorkFont(const QFont &font, int scale);

// White text on black into `work` (reused when it has the size), the text's
// top-left at `start` (work pixels), rotated counter-clockwise by escapement
// tenths of a degree around that point.
void RenderWorkBitmap(QImage &work, const QString &text, const QFont &scaledFont, int width,
                      int height, QPoint start, int escapement);

// Inks every sample whose centre lies inside the placed path, by its fill rule.
void FillPathBinary(QImage &work, const QPainterPath &path, const QTransform &place);

// Grows the ink by a square of half-side `radius` around every edge sample.
// Only background (0) samples are inked; grey samples keep their value.
void DilateOutline(QImage &work, int radius);

// Averages each scale x scale block of `work` into one byte of `mask`
// (rowLength bytes a row, `height` rows). At scale 3 the top-right and
// bottom-left samples count half, so a full block gives 254.
void DownSample(const QImage &work, int scale, int width, int height, int rowLength,
                std::vector<quint8> &mask);
