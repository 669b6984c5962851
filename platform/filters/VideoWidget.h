#pragma once

#include "platform/dshow/Com.h"

#include <QWidget>

struct IVideoFrameSource;

// Shows the video renderer's current picture. The renderer calls back from its
// streaming thread; the widget only queues a repaint to itself then.
class VideoWidget : public QWidget {
 public:
  enum AspectMode { Letterbox, NativeSize, Crop, Stretch };

  explicit VideoWidget(QWidget *parent = nullptr);
  ~VideoWidget() override;

  // Main thread. Null detaches.
  void setSource(IVideoFrameSource *source);
  void setAspectMode(AspectMode mode);
  AspectMode aspectMode() const { return m_mode; }
  // Where a picture of the given size is drawn in the widget for the mode.
  QRect targetRect(QSize picture) const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  static void frameReady(void *self);

  IVideoFrameSource *m_source = nullptr;  // AddRef'ed while attached
  AspectMode m_mode = Letterbox;
};
