/*
 * Shows one page of the waveform at a time: DrawAt picks the page for a media time, paintPage
 * draws it into an off-screen image, and paintEvent composes that image with the marks and the
 * play line. The image is painted again only when the page start or span changes, or on Repaint,
 * while PlayX is updated on each DrawAt that gets past the first check. DrawAt's result tells the
 * manager whether the sentence marks have to be rebuilt too.
 */
#include "audio_analysis/waveview/TLayerWave.h"

#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/waveview/TLayerSrt.h"
#include "audio_analysis/waveview/TWFPManager.h"
#include "audio_analysis/waveview/WavePaging.h"
#include "foundation/UpwardServices.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TLayerWave::TLayerWave(TWFPManager &manager, QWidget *parent)
    : QWidget(parent), m_manager(manager) {
  setObjectName("LayerWave");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setMinimumHeight(80);
}

bool TLayerWave::DrawAt(qint64 t) {
  if (m_painting || m_manager.SubtitlesOpening()) return false;
  WriteDebugLine("LayerWave.draw1");
  PageStart = PageForPos(t, PageStart, SpanMs, OverlapMs);
  WriteDebugLine("LayerWave.draw2");
  // TimeToX measures from PageStart, so the page has to be chosen first; PlayX moves even when the
  // page stays.
  PlayX = m_manager.TimeToX(t);
  if (PageStart == LastDrawnStart && SpanMs == LastDrawnSpan) return false;
  WriteDebugLine("LayerWave.draw3");
  PageIndex = m_manager.Picture().MsToIndex(m_manager.ToWaveTime(PageStart));
  paintPage();
  WriteDebugLine("LayerWave.draw4");
  update();
  LastDrawnStart = PageStart;
  LastDrawnSpan = SpanMs;
  WriteDebugLine("LayerWave.draw5");
  return true;
}

void TLayerWave::Repaint() {
  if (m_manager.IsLoaded() && PageStart >= 0) paintPage();
  update();
}

void TLayerWave::Clear() {
  m_image.fill(0xFF000000);
  // PageForPos returns no negative start, so -1 differs from any page and makes the next DrawAt
  // paint.
  PageStart = LastDrawnStart = -1;
  PlayX = -1;
  update();
}

void TLayerWave::paintPage() {
  m_image.fill(0xFF000000);
  const int height = std::min(m_image.height(), kBandHeight);
  const int bottom = height - 1;
  // The bitmap follows the layer's size only from its first resize on: before
  // that, or laid out with no room, it has no pixel to paint.
  const int right = m_image.width() - kSideMargin - 1;
  if (height <= 0 || right < kSideMargin) return;
  m_painting = true;
  const TwaveformPicInfo &picture = m_manager.Picture();
  const qint64 pairs = picture.Pairs.size() / 2;
  qint64 selA = -1, selB = -1;
  const bool highlighted = m_manager.HighlightRange(selA, selB);
  for (int x = kSideMargin; x <= right; ++x) {
    // With PageIndex 500, column 10 shows pair 500 and column 60 pair 550; columns past the last
    // pair stay black.
    const qint64 index = x - kSideMargin + PageIndex;
    if (index < 0 || index >= pairs) continue;
    // The cast reads the byte as 0..255, and the limit (63 on a full band) keeps setPixel inside
    // the image.
    const int hi = std::min<int>(uchar(picture.Pairs[index * 2]), bottom);
    const int lo = std::min<int>(uchar(picture.Pairs[index * 2 + 1]), bottom);
    const bool inside = highlighted && x >= selA && x <= selB;
    if (inside) {
      for (int y = 0; y < height; ++y) m_image.setPixel(x, y, kSelectionBackground);
    }
    const quint32 color = inside ? kSelectedWaveColor : kWaveColor;
    for (int y = std::min(lo, hi); y <= std::max(lo, hi); ++y) m_image.setPixel(x, y, color);
  }
  m_painting = false;
}

void TLayerWave::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // WA_OpaquePaintEvent stops Qt from clearing the background, so the whole widget is filled here,
  // even when nothing else is drawn.
  painter.fillRect(rect(), Qt::black);
  if (!m_manager.MediaOpen() || m_manager.SubtitlesOpening()) return;
  painter.drawImage(0, 0, m_image);
  m_manager.Marks().Paint(painter);
  m_manager.Line().Paint(painter, height());
}

void TLayerWave::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  m_image = QImage(size(), QImage::Format_ARGB32);
  m_image.fill(0xFF000000);
  // Comes after the new image is in place, because the manager redraws the page into it.
  m_manager.OnResize();
}

bool TLayerWave::takesMouse() const {
  return m_manager.MediaOpen() && !m_manager.SubtitlesOpening();
}

void TLayerWave::mousePressEvent(QMouseEvent *event) {
  if (takesMouse()) m_manager.Marks().MouseDown(event);
}

void TLayerWave::mouseMoveEvent(QMouseEvent *event) {
  if (takesMouse()) m_manager.Marks().MouseMove(event);
}

void TLayerWave::mouseReleaseEvent(QMouseEvent *event) {
  if (takesMouse()) m_manager.Marks().MouseUp(event);
}
