#pragma once

#include "platform/dshow/TransformFilter.h"
#include "platform/filters/DspBandPass.h"
#include "platform/filters/IAudioStopHold.h"
#include "platform/filters/IDspFilter.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

// The PCM DSP filter: channel order, band-pass, the PCM tap, then tempo without
// pitch change (SoundTouch). A slower tempo makes more samples than came in, so
// output leaves through SoundTouch's own FIFO in blocks of at most 2048 frames,
// each stamped with the media time it covers (what is heard: SoundTouch's lead
// included). With a stop hold set, the tempo stage's output ends exactly at the
// stop, made of nothing past it, and the stage starts afresh from there; the
// renderer holds what follows. The stream's end is met in the same way.
// Threads: the upstream streaming thread calls transform and the stream resets,
// any thread the settings (atomics) and SetCallback. Lock: m_callbackLock,
// held while the PCM tap runs, so the tap's own lock (TdcdspBandPass) comes
// after it; never held while delivering downstream.
class CDspFilter final : public CTransformFilter, public IDspFilter, public IAudioStopHold {
 public:
  CDspFilter();
  ~CDspFilter() override;
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  HRESULT put_DSPEnabled(bool enabled) override;
  HRESULT get_DSPEnabled(bool *enabled) override;
  HRESULT put_Tempo(long thousandths) override;
  HRESULT get_Tempo(long *thousandths) override;
  HRESULT put_ChannelOrder(bool enabled, int sourceOfLeft, int sourceOfRight) override;
  HRESULT put_BandPass(bool enabled, long lowHz, long highHz) override;
  HRESULT SetCallback(IDspPcmCallback *callback) override;

  HRESULT SetStopHold(REFERENCE_TIME stop) override;
  HRESULT ReleaseStopHold() override { return S_OK; }

 protected:
  void *getInterface(REFIID iid) override;
  HRESULT checkInputType(const CMediaType &mt) override;
  HRESULT getOutputType(int index, CMediaType *mt) override;
  HRESULT transform(IMediaSample *sample) override;
  void drainOutput() override;
  void resetStream() override;
  void inputConnected() override;

 private:
  void applyStages(int16_t *pcm, long frames);
  HRESULT deliverPcm(const int16_t *pcm, long frames, REFERENCE_TIME start, REFERENCE_TIME stop);
  // Delivers SoundTouch's output, stamped by the count: whole blocks, or all of it.
  HRESULT pullTempoOutput(bool all);
  // Delivers up to `frames` of SoundTouch's output stamped evenly from `from` to `to`.
  HRESULT deliverTempo(long frames, REFERENCE_TIME from, REFERENCE_TIME to);
  void putTempo(const int16_t *pcm, long frames);
  HRESULT deliverMade(const std::vector<int16_t> &pcm, REFERENCE_TIME from, REFERENCE_TIME to);
  HRESULT tempoThroughCut(const int16_t *pcm, long frames, REFERENCE_TIME start,
                          REFERENCE_TIME stop);
  HRESULT deliverToStop(REFERENCE_TIME stopAt);
  void leaveTempo();

  WAVEFORMATEX m_format{};
  std::unique_ptr<soundtouch::SoundTouch> m_tempo;
  bool m_tempoActive = false;
  long m_tempoApplied = kDspTempoNormal;
  REFERENCE_TIME m_outTime = -1;  // media time the next tempo output frame counts for
  REFERENCE_TIME m_outFloor = 0;  // where the tempo stage's stream began
  REFERENCE_TIME m_lead = 0;      // SoundTouch's lead, 100 ns
  std::vector<int16_t> m_recent;  // the last frames given to SoundTouch
  int64_t m_fedFrames = 0;        // frames given to SoundTouch since it was cleared: their numbers
  REFERENCE_TIME m_fedEnd = -1;   // media time where they end; -1 when the samples have none
  std::atomic<REFERENCE_TIME> m_stopAt{kNoStopHold};
  DspBandPass m_bandPass;
  int m_bandPassGeneration = -1;

  std::atomic<bool> m_enabled{true};
  std::atomic<long> m_tempoWanted{kDspTempoNormal};
  std::atomic<bool> m_orderOn{false};
  std::atomic<int> m_leftFrom{0};
  std::atomic<int> m_rightFrom{1};
  std::atomic<bool> m_bandOn{false};
  std::atomic<long> m_bandLow{1500};
  std::atomic<long> m_bandHigh{2000};
  std::atomic<int> m_bandGeneration{0};
  std::mutex m_callbackLock;
  ComPtr<IDspPcmCallback> m_callback;
};
