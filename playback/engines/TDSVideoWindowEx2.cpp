/*
 * Connects a video widget to the renderer of the current graph and moves it between its panel and
 * a full-screen window. AddToGraph replaces the renderer of the graph before, and LeaveGraph drops
 * it. The panel is remembered separately from the parent, because full screen takes the parent
 * away.
 */
#include "playback/engines/TDSVideoWindowEx2.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/Uuids.h"
#include "platform/filters/IVideoFrameSource.h"
#include "playback/engines/ClientAlign.h"

#include <QMouseEvent>
#include <QScreen>

TDSVideoWindowEx2::TDSVideoWindowEx2(QWidget *parent) : VideoWidget(parent) {
  setAspectMode(Letterbox);
}

TDSVideoWindowEx2::~TDSVideoWindowEx2() { setSource(nullptr); }

HRESULT TDSVideoWindowEx2::AddToGraph(IFilterGraph *graph) {
  LeaveGraph();
  HRESULT hr = CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                m_renderer.putVoid());
  if (FAILED(hr)) return hr;
  // A renderer without this interface still joins the graph, but the window gets no pictures from
  // it.
  if (auto source = m_renderer.as<IVideoFrameSource>(IID_IVideoFrameSource))
    setSource(source.get());
  return graph->AddFilter(m_renderer.get(), objectName().toStdU16String().c_str());
}

void TDSVideoWindowEx2::LeaveGraph() {
  m_renderer.reset();
  setSource(nullptr);
}

void TDSVideoWindowEx2::PlaceOnPanel(QWidget *panel) {
  m_panel = panel;
  if (m_panel && !m_fullScreen) AlignClient(this, m_panel);
}

// Leaving full screen returns the window to its panel, or hides it when the
// panel is gone.
void TDSVideoWindowEx2::SetFullScreen(bool on) {
  if (on == m_fullScreen) return;
  m_fullScreen = on;
  if (on) {
    // The screen is read while the widget still sits in its panel, before it becomes a window of
    // its own.
    QScreen *where = screen();
    setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    if (where) setGeometry(where->geometry());
    showFullScreen();
    return;
  }
  if (!m_panel) {
    hide();
    return;
  }
  setWindowState(Qt::WindowNoState);
  setParent(m_panel, Qt::Widget);
  AlignClient(this, m_panel);
}

void TDSVideoWindowEx2::mousePressEvent(QMouseEvent *event) {
  // The base handler isn't called, so the press stays accepted and doesn't travel on to the panel.
  if (OnMouseDown) OnMouseDown(event->button());
}
