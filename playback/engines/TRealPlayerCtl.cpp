/*
 * Plays one source at a time through a DirectShow graph. SetSource drops the old graph, renders
 * the new file, connects its picture to m_image and leaves it paused; without a graph the commands
 * do nothing and times read 0. CheckPlayState runs after play, pause and stop and from a timer,
 * and compares with m_reportedState so that each change it sees is reported once.
 */
#include "playback/engines/TRealPlayerCtl.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/GraphFilters.h"
#include "platform/dshow/Uuids.h"
#include "platform/filters/IVideoFrameSource.h"
#include "platform/filters/SystemFilters.h"
#include "platform/filters/VideoWidget.h"
#include "playback/engines/ClientAlign.h"

#include <QTimer>

namespace {

// DirectShow reference time counts in 100 ns units, so 1500 ms is 15,000,000.
constexpr qint64 kRealUnitsPerMs = 10000;
// The control reports state changes as they happen; our graph changes state
// without telling, so the state is looked at this often.
constexpr int kStatePollMs = 50;

ComPtr<IFilterGraph2> NewGraph() {
  RegisterSystemFilters();
  ComPtr<IFilterGraph2> graph;
  // On failure the pointer stays empty; CanCreate and SetSource test for that instead of the
  // result code.
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                   graph.putVoid());
  return graph;
}

// Takes the first filter that offers pictures; empty for a file with sound only, and the image
// then gets no source.
ComPtr<IVideoFrameSource> FindPicture(IFilterGraph2 *graph) {
  for (const ComPtr<IBaseFilter> &filter : GraphFilters(graph)) {
    if (auto picture = filter.as<IVideoFrameSource>(IID_IVideoFrameSource)) return picture;
  }
  return {};
}

}  // namespace

TRealPlayerCtl::TRealPlayerCtl(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RealControl"));
  m_image = new VideoWidget(this);
  m_image->setObjectName(QStringLiteral("ImageWindow"));
  AlignClient(m_image, this);
  m_stateTimer = new QTimer(this);
  m_stateTimer->setInterval(kStatePollMs);
  connect(m_stateTimer, &QTimer::timeout, this, &TRealPlayerCtl::CheckPlayState);
}

TRealPlayerCtl::~TRealPlayerCtl() {
  // Cleared first because DoStop ends in CheckPlayState, which would otherwise call an owner that
  // may itself be in its destructor.
  OnPlayStateChange = nullptr;
  DoStop();
}

bool TRealPlayerCtl::CanCreate() { return bool(NewGraph()); }

bool TRealPlayerCtl::SetSource(const QString &path, QString *error) {
  DoStop();
  m_source = path;
  m_graph = NewGraph();
  if (!m_graph) {
    if (error) *error = QStringLiteral("No filter graph can be made.");
    return false;
  }
  const HRESULT hr = m_graph->RenderFile(path.toStdU16String().c_str(), nullptr);
  if (FAILED(hr)) {
    if (error) *error = QStringLiteral("The file cannot be played: %1").arg(path);
    // Dropping the half-built graph makes GetPlayState answer stopped and turns later commands
    // into no-ops.
    m_graph.reset();
    return false;
  }
  if (auto picture = FindPicture(m_graph.get())) m_image->setSource(picture.get());
  m_graph.as<IMediaControl>(IID_IMediaControl)->Pause();
  m_stateTimer->start();
  CheckPlayState();
  return true;
}

void TRealPlayerCtl::DoPlay() {
  if (!m_graph) return;
  m_graph.as<IMediaControl>(IID_IMediaControl)->Run();
  CheckPlayState();
}

void TRealPlayerCtl::DoPause() {
  if (!m_graph) return;
  m_graph.as<IMediaControl>(IID_IMediaControl)->Pause();
  CheckPlayState();
}

void TRealPlayerCtl::DoStop() {
  if (m_graph) {
    m_graph.as<IMediaControl>(IID_IMediaControl)->Stop();
    // The image lets go of its source before the graph holding that filter is released.
    m_image->setSource(nullptr);
    m_graph.reset();
    m_image->update();
  }
  m_stateTimer->stop();
  // With the timer stopped, this call is what reports the stop.
  CheckPlayState();
}

qint32 TRealPlayerCtl::GetPlayState() {
  if (!m_graph) return kStateStopped;
  FILTER_STATE state = State_Stopped;
  // A timeout of 0 returns at once, so the poll does not hold up the main thread while the graph
  // changes state.
  m_graph.as<IMediaControl>(IID_IMediaControl)->GetState(0, &state);
  if (state == State_Running) return kStatePlaying;
  return state == State_Paused ? kStatePaused : kStateStopped;
}

ComPtr<IMediaSeeking> TRealPlayerCtl::Seeking() {
  return m_graph ? m_graph.as<IMediaSeeking>(IID_IMediaSeeking) : ComPtr<IMediaSeeking>();
}

qint32 TRealPlayerCtl::GetPosition() {
  int64_t position = 0;
  auto seeking = Seeking();
  if (!seeking || FAILED(seeking->GetCurrentPosition(&position))) return 0;
  return qint32(position / kRealUnitsPerMs);
}

qint32 TRealPlayerCtl::GetLength() {
  int64_t duration = 0;
  auto seeking = Seeking();
  if (!seeking || FAILED(seeking->GetDuration(&duration))) return 0;
  return qint32(duration / kRealUnitsPerMs);
}

void TRealPlayerCtl::SetPosition(qint32 ms) {
  auto seeking = Seeking();
  if (!seeking) return;
  int64_t target = qint64(ms) * kRealUnitsPerMs;
  // Only the current position moves; the stop position stays as it was.
  seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

void TRealPlayerCtl::SetMaintainAspect(bool on) {
  m_image->setAspectMode(on ? VideoWidget::Letterbox : VideoWidget::Stretch);
}

bool TRealPlayerCtl::GetMaintainAspect() const {
  return m_image->aspectMode() != VideoWidget::Stretch;
}

void TRealPlayerCtl::CheckPlayState() {
  const qint32 state = GetPlayState();
  if (state == m_reportedState) return;
  // Stored before the callback, so a command given inside it compares with the new state and does
  // not report it again.
  m_reportedState = state;
  if (OnPlayStateChange) OnPlayStateChange(state);
}
