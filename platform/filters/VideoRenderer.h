#pragma once

#include "platform/dshow/BaseRenderer.h"
#include "platform/filters/IVideoFrameSource.h"

#include <mutex>

// Presents 32-bit RGB frames on the graph clock. While paused it shows the first
// frame of the position (so a seek while paused shows the new picture). The
// picture is handed to a widget through IVideoFrameSource; this filter owns no
// window and touches no Qt object.
class CVideoRenderer final : public CBaseRenderer, public IVideoFrameSource {
 public:
  CVideoRenderer();
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  std::shared_ptr<const VideoFrame> CurrentFrame() override;
  HRESULT SetFrameReadyCallback(FrameReadyFn fn, void *context) override;
  long FramesPresented() override;

  HRESULT checkMediaType(CBasePin *pin, const CMediaType &mt) override;
  HRESULT receive(CBasePin *pin, IMediaSample *sample) override;
  HRESULT Stop() override;

 protected:
  void *getInterface(REFIID iid) override;
  HRESULT render(IMediaSample *sample) override;

 private:
  void show(IMediaSample *sample);

  std::mutex m_frameLock;
  std::shared_ptr<const VideoFrame> m_frame;
  FrameReadyFn m_ready = nullptr;
  void *m_readyContext = nullptr;
  long m_presentedCount = 0;
};
