#include "export/convert/TCSampleGrabberCallBack.h"

#include "export/convert/GrabbedBufferQueue.h"

namespace {
constexpr double kStartSlackSeconds = 0.0005;
}  // namespace

TCSampleGrabberCallBack::TCSampleGrabberCallBack(TQzDxWriter_Base *writer,
                                                 GrabbedBufferQueue *queue)
    : writer_(writer), queue_(queue) {}

void *TCSampleGrabberCallBack::getInterface(REFIID iid) {
  if (iid == IID_ISampleGrabberCB) return static_cast<ISampleGrabberCB *>(this);
  return nullptr;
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
    if (sampleTime >= stopSeconds_) return S_OK;
    if (realMedia_ && sampleTime >= double(stopWholeSeconds_)) return S_OK;
  }
  // Decoded buffers start at the start, but for rounding.
  if (sampleTime < startSeconds_ - kStartSlackSeconds) return S_OK;
  if (!writer_ || !buffer || len <= 0) return S_OK;
  queue_->Push(writer_, reinterpret_cast<const char *>(buffer), len, sampleTime);
  return S_OK;
}
