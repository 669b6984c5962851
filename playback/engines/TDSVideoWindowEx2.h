#pragma once

#include "platform/dshow/Interfaces.h"
#include "platform/filters/VideoWidget.h"

#include <QPointer>

#include <functional>

// The player's video window: a widget that fills its parent panel and shows the
// pictures of a renderer filter it adds to each new graph under its own object
// name. Full screen takes it out of the panel into a screen-sized window of its
// own and back. Main thread only.
class TDSVideoWindowEx2 : public VideoWidget {
 public:
  explicit TDSVideoWindowEx2(QWidget *parent = nullptr);
  ~TDSVideoWindowEx2() override;

  // A fresh renderer joins the graph under objectName(); the window shows its
  // pictures from then on. The graph's AddFilter result.
  HRESULT AddToGraph(IFilterGraph *graph);
  // Lets go of the renderer; the window turns black.
  void LeaveGraph();
  // Moves the window onto the panel, filling it; also while in full screen the
  // panel is where it returns to.
  void PlaceOnPanel(QWidget *panel);
  void SetFullScreen(bool on);
  bool FullScreen() const { return m_fullScreen; }
  // No overlay on Linux, hence no colour key.
  qint32 ColorKey() const { return -99; }

  std::function<void(Qt::MouseButton)> OnMouseDown;

 protected:
  void mousePressEvent(QMouseEvent *event) override;

 private:
  ComPtr<IBaseFilter> m_renderer;
  QPointer<QWidget> m_panel;
  bool m_fullScreen = false;
};
