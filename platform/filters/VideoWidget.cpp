/*
 * Paints the newest frame of a video source, scaled by the aspect mode. setSource registers
 * frameReady with the source, and that callback queues an update on the widget's own thread.
 * paintEvent then fetches whatever frame is current, so several notices may end in one paint.
 */
#include "platform/filters/VideoWidget.h"

#include "platform/filters/IVideoFrameSource.h"

#include <QImage>
#include <QPainter>

VideoWidget::VideoWidget(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
}

VideoWidget::~VideoWidget() { setSource(nullptr); }

void VideoWidget::setSource(IVideoFrameSource *source) {
  if (m_source) {
    // The callback goes first, while our reference still keeps the source alive.
    m_source->SetFrameReadyCallback(nullptr, nullptr);
    m_source->Release();
  }
  m_source = source;
  if (m_source) {
    m_source->AddRef();
    m_source->SetFrameReadyCallback(&VideoWidget::frameReady, this);
  }
  update();
}

void VideoWidget::frameReady(void *self) {
  auto *widget = static_cast<VideoWidget *>(self);
  QMetaObject::invokeMethod(
      widget, [widget] { widget->update(); }, Qt::QueuedConnection);
}

void VideoWidget::setAspectMode(AspectMode mode) {
  m_mode = mode;
  update();
}

QRect VideoWidget::targetRect(QSize picture) const {
  const QRect area = rect();
  if (picture.isEmpty()) return area;
  switch (m_mode) {
    case Stretch:
      return area;
    case NativeSize: {
      QRect r(QPoint(0, 0), picture);
      r.moveCenter(area.center());
      return r;
    }
    case Letterbox:
    case Crop: {
      // A 1920 x 1080 picture in an 800 x 600 widget becomes 800 x 450 for Letterbox and 1066 x
      // 600 for Crop, whose overhanging sides the widget clips.
      const QSize scaled = picture.scaled(
          area.size(), m_mode == Letterbox ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
      QRect r(QPoint(0, 0), scaled);
      r.moveCenter(area.center());
      return r;
    }
  }
  return area;
}

void VideoWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (!m_source) return;
  const std::shared_ptr<const VideoFrame> frame = m_source->CurrentFrame();
  if (!frame || frame->width <= 0 || frame->height <= 0) return;
  // QImage borrows these bytes without copying, so the local shared pointer must outlive the
  // image.
  const QImage image(frame->bgra.data(), frame->width, frame->height, frame->width * 4,
                     QImage::Format_RGB32);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(targetRect(image.size()), image);
}
