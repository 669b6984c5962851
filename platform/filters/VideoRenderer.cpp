/*
 * Copies each sample that is to be shown into a VideoFrame that other threads can fetch. receive
 * shows the first sample early while paused, then passes it on to the base class; render shows a
 * sample and notes its start time. Both use show, which swaps the new frame in and then notifies
 * the registered callback. m_frameLock guards the frame, the callback and the count, while m_lock
 * guards the presentation state.
 */
#include "platform/filters/VideoRenderer.h"

#include "platform/filters/VideoFrameType.h"

#include <cstring>

CVideoRenderer::CVideoRenderer() : CBaseRenderer(CLSID_VideoRenderer, u"Video Renderer") {}

void *CVideoRenderer::getInterface(REFIID iid) {
  if (iid == IID_IVideoFrameSource) return static_cast<IVideoFrameSource *>(this);
  return CBaseRenderer::getInterface(iid);
}

HRESULT CVideoRenderer::checkMediaType(CBasePin *, const CMediaType &mt) {
  return VideoFrameType::accepts(mt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CVideoRenderer::receive(CBasePin *pin, IMediaSample *sample) {
  // The first picture of a position shows at once, even while paused.
  bool first = false;
  {
    std::lock_guard lock(m_lock);
    // Only the decision is made under m_lock; the picture is copied after the lock is released.
    first = !m_presented && m_state == State_Paused;
  }
  if (first) show(sample);
  return CBaseRenderer::receive(pin, sample);
}

HRESULT CVideoRenderer::render(IMediaSample *sample) {
  show(sample);
  REFERENCE_TIME start = 0, stop = 0;
  if (SUCCEEDED(sample->GetTime(&start, &stop))) {
    std::lock_guard lock(m_lock);
    m_lastPresented = start;
    m_presented = true;
  }
  return S_OK;
}

void CVideoRenderer::show(IMediaSample *sample) {
  const CMediaType mt = m_in->mediaType();
  const VIDEOINFOHEADER *vih = mt.videoInfo();
  if (!vih) return;
  // A fresh object for each sample, so a reader still holding the previous shared pointer keeps an
  // unchanged picture.
  auto frame = std::make_shared<VideoFrame>();
  frame->width = vih->bmiHeader.biWidth;
  frame->height = -vih->bmiHeader.biHeight;
  const size_t bytes = size_t(frame->width) * size_t(frame->height) * 4;
  if (size_t(sample->GetActualDataLength()) < bytes) return;  // a short sample is no picture
  uint8_t *data = nullptr;
  sample->GetPointer(&data);
  frame->bgra.assign(data, data + bytes);
  REFERENCE_TIME stop = 0;
  sample->GetTime(&frame->start, &stop);
  FrameReadyFn fn;
  void *context;
  {
    std::lock_guard lock(m_frameLock);
    m_frame = std::move(frame);
    ++m_presentedCount;
    fn = m_ready;
    context = m_readyContext;
  }
  // Called after m_frameLock is released: the mutex is not recursive, so a callback that asked for
  // CurrentFrame would otherwise deadlock.
  if (fn) fn(context);
}

HRESULT CVideoRenderer::Stop() {
  {
    std::lock_guard lock(m_frameLock);
    // Only the count restarts; m_frame stays, so the last picture can still be fetched after a
    // stop.
    m_presentedCount = 0;
  }
  return CBaseRenderer::Stop();
}

std::shared_ptr<const VideoFrame> CVideoRenderer::CurrentFrame() {
  std::lock_guard lock(m_frameLock);
  return m_frame;
}

HRESULT CVideoRenderer::SetFrameReadyCallback(FrameReadyFn fn, void *context) {
  std::lock_guard lock(m_frameLock);
  m_ready = fn;
  m_readyContext = context;
  return S_OK;
}

long CVideoRenderer::FramesPresented() {
  std::lock_guard lock(m_frameLock);
  return m_presentedCount;
}
