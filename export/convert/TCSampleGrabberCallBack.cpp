#include "export/convert/TCSampleGrabberCallBack.h"

#include "export/convert/GrabbedBufferQueue.h"

#include <algorithm>

namespace {
constexpr double kStartSlackSeconds = 0.0005;
// More than the frames a lead-in may take.
constexpr qsizetype kMostBytesBefore = 16000;
}  // namespace

TCSampleGrabberCallBack::TCSampleGrabberCallBack(TQzDxWriter_Base *writer,
                                                 GrabbedBufferQueue *queue)
    : writer_(writer), queue_(queue) {}

void *TCSampleGrabberCallBack::getInterface(REFIID iid) {
  if (iid == IID_ISampleGrabberCB) return static_cast<ISampleGrabberCB *>(this);
  return nullptr;
}

void TCSampleGrabberCallBack::SetStart(qint64 start100ns) {
  startSeconds_ = double(start100ns) / 10000000;
  sectionBegun_ = false;
  soundGoesOn_ = false;
  before_.clear();
  beforeTimes_.clear();
}

void TCSampleGrabberCallBack::keepBefore(const uint8_t *buffer, LONG len, double sampleTime) {
  if (!leadIn_ || !buffer || len <= 0) return;
  beforeTimes_.append({before_.size(), sampleTime});
  before_.append(reinterpret_cast<const char *>(buffer), len);
  // Whole buffers go, so the first kept one still starts a frame.
  while (beforeTimes_.size() > 1 && before_.size() - beforeTimes_[1].first >= kMostBytesBefore) {
    const qsizetype drop = beforeTimes_[1].first;
    before_.remove(0, drop);
    beforeTimes_.removeFirst();
    for (auto &[at, time] : beforeTimes_) at -= drop;
  }
}

void TCSampleGrabberCallBack::queueLeadIn() {
  if (before_.isEmpty()) return;
  // The last buffer before the start holds it: it is queued as it is, after
  // what the frames before it hand on.
  const auto [holderAt, holderTime] = beforeTimes_.last();
  const QByteArray earlier = before_.left(holderAt);
  const QByteArray lead = earlier.isEmpty() ? QByteArray() : leadIn_(earlier);
  if (!lead.isEmpty()) {
    // Its time: that of the buffer it begins in.
    const qsizetype from = earlier.size() - lead.size();
    double time = beforeTimes_.first().second;
    for (const auto &[at, bufferTime] : beforeTimes_)
      if (at <= from) time = bufferTime;
    queue_->Push(writer_, lead.constData(), lead.size(), time);
  }
  queue_->Push(writer_, before_.constData() + holderAt, before_.size() - holderAt, holderTime);
  before_.clear();
  beforeTimes_.clear();
}

// The sound goes on past the stop (a buffer past it came, or the source's empty
// mark that it does after a dropout), so the section sounds to its stop: an empty
// buffer at the stop (or at the next sentence, when that comes first) lets the
// writer fill a gap in the packets up to there, as one before a later buffer is.
void TCSampleGrabberCallBack::markSoundGoesOn() {
  if (soundGoesOn_ || !writer_) return;
  soundGoesOn_ = true;
  const double stop = stopSeconds_, limit = soundLimitSeconds_;
  const double until = limit >= 0 ? std::min(stop, limit) : stop;
  queue_->Push(writer_, nullptr, 0, until, until);
}

void TCSampleGrabberCallBack::SetStop(qint64 stop100ns) {
  stop100ns_ = stop100ns;
  stopWholeSeconds_ = stop100ns < 0 ? -1 : stop100ns / 10000000;
  stopSeconds_ = stop100ns < 0 ? -1 : double(stop100ns) / 10000000;
}

HRESULT TCSampleGrabberCallBack::SampleCB(double sampleTime, IMediaSample *) {
  lastTime_ = sampleTime;
  return S_OK;
}

HRESULT TCSampleGrabberCallBack::BufferCB(double sampleTime, uint8_t *buffer, LONG len) {
  lastTime_ = sampleTime;
  if (dropping_ && stop100ns_ != -1) {
    if (sampleTime >= stopSeconds_) {
      markSoundGoesOn();
      return S_OK;
    }
    if (realMedia_ && sampleTime >= double(stopWholeSeconds_)) return S_OK;
  }
  // Decoded buffers start at the start, but for rounding.
  if (sampleTime < startSeconds_ - kStartSlackSeconds) {
    keepBefore(buffer, len, sampleTime);
    return S_OK;
  }
  if (!writer_ || !buffer || len <= 0) return S_OK;
  bool whole = false;
  const double seconds = bufferSeconds_ ? bufferSeconds_(buffer, len, &whole) : 0;
  const double limit = soundLimitSeconds_;
  if (limit >= 0 && sectionBegun_ && bufferSeconds_ &&
      sampleTime + seconds > limit + kStartSlackSeconds)
    return S_OK;
  sectionBegun_ = true;
  if (leadIn_) queueLeadIn();
  queue_->Push(writer_, reinterpret_cast<const char *>(buffer), len, sampleTime,
               whole ? sampleTime + seconds : -1);
  return S_OK;
}
