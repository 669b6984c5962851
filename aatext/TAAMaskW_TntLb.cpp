/*
 * Fills a mask from a ready bitmap instead of rendering text, so SetLabelSize has to come before
 * LoadLabelBitmap, which ignores a bitmap of another size or format.
 */
#include "aatext/TAAMaskW_TntLb.h"

#include <QImage>

TAAMeasure TAAMaskW_TntLb::MeasureText(const QString &) {
  return {QSize(Width(), Height()), QPoint()};
}

void TAAMaskW_TntLb::SetLabelSize(const QSize &size) {
  // Set first, because SetSize derives the work row length from the scale.
  SetQuality(aqNone);
  SetSize(size.width(), size.height());
}

void TAAMaskW_TntLb::LoadLabelBitmap(QImage &bitmap, bool outlined) {
  if (bitmap.size() != QSize(Width(), Height()) || bitmap.format() != QImage::Format_Grayscale8)
    return;
  LoadWorkBitmap(bitmap, outlined);
}
