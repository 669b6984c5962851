#pragma once

#include "platform/dshow/BaseFilter.h"

#include <condition_variable>

// Base of the renderers: one input pin "In". While paused it holds the stream
// after the first sample (so the graph can report "paused" once data is ready);
// when running it waits for each sample's media time on the graph clock, if
// there is one, then renders it. End of stream becomes EC_COMPLETE once the
// renderer has presented everything and the graph runs.
// Threads: the graph's thread calls the state methods, the upstream streaming
// thread receive and endOfStream, any thread the flushes. m_lock (the filter's)
// guards the state and waits on m_wake release it. While it is held, only the
// graph's event sink (EC_COMPLETE) and, waiting for a media time, the clock's
// GetTime run (the audio renderer's clock takes at most its own filter lock).
class CBaseRenderer : public CBaseFilter, public IStreamPosition, public IAMFilterMiscFlags {
 public:
  CBaseRenderer(const CLSID &clsid, std::u16string name);
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  HRESULT Stop() override;
  HRESULT Pause() override;
  HRESULT Run(REFERENCE_TIME start) override;
  HRESULT GetState(uint32_t timeoutMs, FILTER_STATE *state) override;

  HRESULT GetPresentedTime(REFERENCE_TIME *mediaTime) override;
  uint32_t GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

  HRESULT receive(CBasePin *pin, IMediaSample *sample) override;
  HRESULT endOfStream(CBasePin *pin) override;
  HRESULT beginFlush(CBasePin *pin) override;
  HRESULT endFlush(CBasePin *pin) override;
  HRESULT newSegment(CBasePin *pin, REFERENCE_TIME start, REFERENCE_TIME stop,
                     double rate) override;
  bool isRenderer() const override { return true; }

 protected:
  void *getInterface(REFIID iid) override;
  // Streaming thread: present one sample. Return S_FALSE to stop the stream quietly.
  virtual HRESULT render(IMediaSample *sample) = 0;
  // Streaming thread, after end of stream: wait until all is presented; false
  // when a stop or flush interrupted the wait.
  virtual bool drain();
  // Any thread: drop what is queued (flush or stop).
  virtual void discard() {}
  // Holds samples while paused (video, null); the audio renderer buffers instead.
  virtual bool holdsWhilePaused() const { return true; }
  // Waits while paused; false when stopped or flushing.
  bool waitUntilRunning();
  // Waits until the clock reaches mediaTime; false when stopped, paused or flushing.
  bool waitForMediaTime(REFERENCE_TIME mediaTime);
  bool interrupted() const;  // stopped or flushing; caller holds m_lock

  std::condition_variable_any m_wake;
  CBasePin *m_in;
  REFERENCE_TIME m_segmentStart = 0;
  REFERENCE_TIME m_lastPresented = 0;
  bool m_presented = false;

 private:
  void sendCompleteIfDue();

  bool m_ready = false;
  bool m_flushing = false;
  bool m_endOfStream = false;
  bool m_drained = false;
  bool m_completeSent = false;
};
