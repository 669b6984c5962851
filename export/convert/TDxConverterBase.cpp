#include "export/convert/TDxConverterBase.h"

#include "export/convert/TQzDxWriter_Base.h"

#include "platform/dshow/ClassTable.h"
#include "platform/filters/DeliveryQueue.h"
#include "platform/filters/SystemFilters.h"
#include "platform/win/ProcessWork.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr int kFirstWaitMs = 1000;
constexpr int kNearStopWaitMs = 40;
// How often the wait looks at the queue and lets the application's events run.
constexpr int kPollMs = 10;
// The run loop's step while data flows.
constexpr int kLoopStepMs = 20;
constexpr int kCancelPauseMs = 500;
constexpr int kStateTimeoutMs = 500;
constexpr qint64 kFastRunOn100ns = 2 * TDxConverterBase::k100nsPerSecond;
// Less than this between the run's start and its first sound is the decoders' rounding.
constexpr double kLateSoundSlackSeconds = 0.0005;
// Copied frames' times are the container's, rounded to 1 ms: a gap past this
// between one buffer's sound and the next is packets missing, not rounding.
constexpr double kGapSlackSeconds = 0.05;

// The bytes of a decoded buffer before the stop: the last buffer of a section
// runs on past it. Compressed buffers stay whole.
qint64 bytesBeforeStop(const GrabbedBufferQueue::Item &item, qint64 stop100ns) {
  const qint64 size = item.data.size();
  const WAVEFORMATEX *pcm = item.writer ? PcmFormatOf(item.writer->MediaType()) : nullptr;
  if (stop100ns < 0 || !pcm || pcm->nBlockAlign == 0 || item.seconds < 0) return size;
  const double left = double(stop100ns) / TDxConverterBase::k100nsPerSecond - item.seconds;
  const qint64 frames = std::llround(left * pcm->nSamplesPerSec);
  return std::clamp<qint64>(frames * pcm->nBlockAlign, 0, size);
}

void pumpEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// Runs a step when the scope ends, whatever happens in between.
template <class Fn>
class Finally {
 public:
  explicit Finally(Fn fn) : fn_(std::move(fn)) {}
  ~Finally() { fn_(); }
  Finally(const Finally &) = delete;
  Finally &operator=(const Finally &) = delete;

 private:
  Fn fn_;
};

}  // namespace

TDxConverterBase::TDxConverterBase() {
  RegisterSystemFilters();
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                   graph_.putVoid());
  // A conversion is never heard: it needs no sound device, which a lesson may hold.
  if (auto decodeOnly = graph_.as<IDecodeOnlyGraph>(IID_IDecodeOnlyGraph))
    decodeOnly->SetDecodeOnly(true);
  seeking_ = graph_.as<IMediaSeeking>(IID_IMediaSeeking);
}

TDxConverterBase::~TDxConverterBase() {
  queue_.Close();
  if (auto control = graph_.as<IMediaControl>(IID_IMediaControl)) control->Stop();
  queue_.Clear();
}

qint64 TDxConverterBase::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TDxConverterBase::SetRangeMs(qint32 startMs, qint32 stopMs) {
  SetRange(startMs == -1 ? -1 : qint64(startMs) * 10000,
           stopMs == -1 ? -1 : qint64(stopMs) * 10000);
}

void TDxConverterBase::SetRange(qint64 start, qint64 stop) {
  start_ = start;
  stop_ = stop;
}

void TDxConverterBase::ClearSyncSource() {
  if (auto filter = graph_.as<IMediaFilter>(IID_IMediaFilter)) filter->SetSyncSource(nullptr);
}

void TDxConverterBase::Cancel() { cancelled_ = true; }

void TDxConverterBase::AttachGraph(IGraphBuilder *graph) {
  ComPtr<IGraphBuilder> keep(graph);
  graph_ = keep;
  seeking_ = graph_.as<IMediaSeeking>(IID_IMediaSeeking);
}

bool TDxConverterBase::HasSeekingCaps(uint32_t bits) {
  uint32_t caps = 0;
  return seeking_ && SUCCEEDED(seeking_->GetCapabilities(&caps)) && (caps & bits) == bits;
}

qint64 TDxConverterBase::GetDuration() {
  if (cachedDuration_ != -1) return cachedDuration_;
  int64_t duration = 0;
  if (HasSeekingCaps(AM_SEEKING_CanGetDuration) && SUCCEEDED(seeking_->GetDuration(&duration)))
    cachedDuration_ = duration;
  return cachedDuration_;
}

qint64 TDxConverterBase::GetCurrentPosition() {
  int64_t position = 0;
  if (!seeking_ || FAILED(seeking_->GetCurrentPosition(&position))) return -1;
  return position;
}

void TDxConverterBase::SetSeekRange(qint64 start, qint64 stop) {
  if (start == -1 && stop == -1) return;
  const qint64 duration = GetDuration();
  int64_t from = start == -1 ? 0 : start;
  int64_t to = stop == -1 ? duration : stop;
  if (seeking_)
    seeking_->SetPositions(&from, AM_SEEKING_AbsolutePositioning, &to,
                           AM_SEEKING_AbsolutePositioning);
  rememberedDuration_ = duration;
  start_ = from;
  stop_ = to;
}

void TDxConverterBase::AdjustRangeToDuration() {
  const qint64 duration = GetDuration();
  if (duration <= 0 || rememberedDuration_ <= 0 || duration == rememberedDuration_) return;
  const double ratio = double(duration) / double(rememberedDuration_);
  if (stop_ != -1) stop_ = qint64(double(stop_) * ratio + 0.5);
  start_ = start_ == -1 ? 0 : qint64(double(start_) * ratio + 0.5);
}

bool TDxConverterBase::DoProgress(qint64 position, qint64 start, qint64 stop) {
  if (graphProgress_) graphProgress_(position, start, stop);
  return true;
}

bool TDxConverterBase::InsertGrabber(IBaseFilter *, IBaseFilter *, TDxWriterSlot &, REFCLSID) {
  qWarning("err!");
  return false;
}

bool TDxConverterBase::ConnectWriter(IBaseFilter *, TDxWriterSlot &, int, const QString &) {
  return false;
}

void TDxConverterBase::FreeWriters() {
  queue_.Clear();
  main_ = TDxWriterSlot();
  second_ = TDxWriterSlot();
}

void TDxConverterBase::BeginRun() {
  cancelled_ = false;
  runFailed_ = false;
  startTickMs_ = NowMs();
  AttachGraph(graph_.get());
  BeforeExecute();
  SetSeekRange(start_, stop_);
}

bool TDxConverterBase::Execute() {
  if (!graph_) return false;
  BeginRun();
  Finally finally([this] {
    TearDownGraph();
    FreeWriters();
    endTickMs_ = NowMs();
    AfterExecute();
  });
  const bool hasAudio = BuildGraph();
  AdjustRangeToDuration();
  if (hasAudio) RunGraph();
  if (main_.writer) main_.writer->EndOfStream();
  if (second_.writer) second_.writer->EndOfStream();
  AfterRun();
  return !runFailed_;
}

HRESULT TDxConverterBase::RunGraph() { return RunGraphLoop(false); }

void TDxConverterBase::onGraphEvent(void *self, long code, intptr_t, intptr_t) {
  if (code == EC_COMPLETE || code == EC_USERABORT || code == EC_ERRORABORT)
    static_cast<TDxConverterBase *>(self)->graphEnded_ = true;
}

void TDxConverterBase::discardStaleEvents() {
  auto events = graph_.as<IMediaEventEx>(IID_IMediaEventEx);
  long code = 0;
  intptr_t param1 = 0, param2 = 0;
  while (events && events->GetEvent(&code, &param1, &param2, 0) == S_OK)
    events->FreeEventParams(code, param1, param2);
}

qint64 TDxConverterBase::loopPosition(bool *ofSound) {
  // The graph's position also counts the null renderer of a dropped video
  // branch, which runs ahead of the audio; the writers follow the audio.
  const double seconds = main_.callback ? main_.callback->LastBufferTime() : -1;
  *ofSound = seconds >= 0 || !main_.callback;
  if (seconds >= 0) return qint64(seconds * k100nsPerSecond);
  int64_t position = 0;
  if (!seeking_ || FAILED(seeking_->GetCurrentPosition(&position))) return kNoPosition;
  return position;
}

void TDxConverterBase::placeSound(const GrabbedBufferQueue::Item &item) {
  TDxWriterSlot *slot = item.writer == main_.writer.get()     ? &main_
                        : item.writer == second_.writer.get() ? &second_
                                                              : nullptr;
  if (!slot) return;
  const double end = slot->soundEnd;
  slot->soundEnd = item.end;
  if (slot->soundPlaced) {
    if (end >= 0 && item.seconds - end > kGapSlackSeconds)
      item.writer->WriteSilence(item.seconds - end);
    return;
  }
  slot->soundPlaced = true;
  const double from = start_ > 0 ? double(start_) / k100nsPerSecond : 0;
  if (item.seconds - from > kLateSoundSlackSeconds) item.writer->WriteSilence(item.seconds - from);
}

int TDxConverterBase::DrainQueue() {
  const std::deque<GrabbedBufferQueue::Item> items = queue_.TakeAll();
  for (const GrabbedBufferQueue::Item &item : items) {
    if (cancelled_) break;
    placeSound(item);
    const qint64 bytes = cutAtStop_ ? bytesBeforeStop(item, stop_) : item.data.size();
    if (bytes > 0) item.writer->Write(item.data.constData(), bytes, item.seconds);
  }
  return int(items.size());
}

// Writes what arrives for at least one loop step before the run loop looks at
// the graph again: asking the graph its position and state and reporting
// progress for every quarter megabyte cost a third of a fast conversion.
TDxConverterBase::WaitResult TDxConverterBase::waitForGraph(int waitMs) {
  const qint64 entered = NowMs();
  const qint64 deadline = entered + waitMs;
  qint64 pumped = entered;
  bool wrote = false;
  for (;;) {
    wrote = DrainQueue() > 0 || wrote;
    if (graphEnded_) return WaitResult::GraphEnded;
    const qint64 now = NowMs();
    if (wrote && now - entered >= kLoopStepMs) return WaitResult::Data;
    const qint64 left = deadline - now;
    if (cancelled_ || left <= 0) return wrote ? WaitResult::Data : WaitResult::Timeout;
    queue_.WaitForData(int(std::min<qint64>(left, kPollMs)));
    if (NowMs() - pumped >= kPollMs) {
      pumpEvents();
      pumped = NowMs();
    }
  }
}

HRESULT TDxConverterBase::RunGraphLoop(bool fast) {
  auto control = graph_.as<IMediaControl>(IID_IMediaControl);
  auto events = graph_.as<IMediaEventEx>(IID_IMediaEventEx);
  if (!control || !events || !seeking_) return E_NOINTERFACE;
  for (TDxWriterSlot *slot : {&main_, &second_}) {
    if (!slot->callback) continue;
    slot->callback->SetStop(stop_);
    slot->callback->SetStart(start_);
    slot->callback->ResetLastBufferTime();
    slot->soundPlaced = false;
    slot->soundEnd = -1;
  }
  if (fast) {
    // The decoder runs on past the stop; the callbacks cut at it.
    int64_t from = start_;
    int64_t to = stop_ == -1 ? -1 : stop_ + kFastRunOn100ns;
    seeking_->SetPositions(&from, AM_SEEKING_AbsolutePositioning, to == -1 ? nullptr : &to,
                           to == -1 ? AM_SEEKING_NoPositioning : AM_SEEKING_AbsolutePositioning);
  }
  discardStaleEvents();
  graphEnded_ = false;
  queue_.Open();
  events->SetNotifyCallback(&onGraphEvent, this);
  const HRESULT hr = control->Run();
  qint64 lastPosition = kNoPosition;
  // A graph whose streaming threads wait for a processor or the disk is slowed
  // by a busy machine, not stalled: only one that shows neither progress nor
  // such work for the limit is given up on.
  ProcessWork::IdleAllowance work([] { return ProcessWork::SampleOfThreads(kStreamingThreadName); },
                                  int(kStallLimitMs));
  bool reachedSecond = false;
  int waitMs = kFirstWaitMs;
  while (SUCCEEDED(hr) && !cancelled_) {
    bool ofSound = false;
    const qint64 position = loopPosition(&ofSound);
    if (position >= k100nsPerSecond) reachedSecond = true;
    if (reachedSecond && position == 0) break;
    if (position != lastPosition) {
      lastPosition = position;
      work.Restart();
    } else if (!work.Left()) {
      // Also before the first sample: a graph that never starts would
      // otherwise keep the loop waiting for ever.
      endStalled(position);
      break;
    }
    FILTER_STATE state = State_Running;
    if (SUCCEEDED(control->GetState(0, &state)) && state != State_Running) control->Run();
    DoProgress(position, start_, stop_);
    if (stop_ != -1) {
      // Before the main grabber's first buffer the position is the graph's, which a
      // film's picture runs ahead of: only the sound's own time ends the run at the stop.
      if (position >= stop_ && ofSound) break;
      if (stop_ - position <= k100nsPerSecond) waitMs = kNearStopWaitMs;
    }
    if (waitForGraph(waitMs) == WaitResult::GraphEnded) break;
  }
  finishRun(fast);
  return hr;
}

void TDxConverterBase::endStalled(qint64 position) {
  if (main_.callback && main_.callback->LastBufferTime() >= 0) {
    qWarning() << "Conversion: the decoding stalled at" << position / 10000 << "ms; ended there";
    return;
  }
  runFailed_ = true;
  qWarning() << "Conversion: the graph handed over no audio in" << kStallLimitMs
             << "ms; nothing was converted";
}

void TDxConverterBase::finishRun(bool fast) {
  // Whatever was grabbed before the end is written; after a cancel, nothing more.
  queue_.Close();
  if (!cancelled_) DrainQueue();
  DoProgress(stop_, start_, stop_);
  if (cancelled_) QThread::msleep(kCancelPauseMs);
  auto control = graph_.as<IMediaControl>(IID_IMediaControl);
  FILTER_STATE state = State_Stopped;
  control->GetState(kStateTimeoutMs, &state);
  if (state == State_Paused || state == State_Running) {
    if (fast)
      control->StopWhenReady();
    else
      control->Stop();
  }
  if (auto events = graph_.as<IMediaEventEx>(IID_IMediaEventEx))
    events->SetNotifyCallback(nullptr, nullptr);
  queue_.Clear();
}

void TDxConverterBase::TearDownGraph() {
  queue_.Close();
  if (graph_) {
    if (auto control = graph_.as<IMediaControl>(IID_IMediaControl)) control->Stop();
    ComPtr<IEnumFilters> filters;
    graph_->EnumFilters(filters.put());
    ComPtr<IBaseFilter> filter;
    while (filters && filters->Next(1, filter.put(), nullptr) == S_OK) {
      if (auto grabber = filter.as<ISampleGrabber>(IID_ISampleGrabber))
        grabber->SetCallback(nullptr, 0);
    }
  }
  queue_.Clear();
  seeking_.reset();
  graph_.reset();
}
