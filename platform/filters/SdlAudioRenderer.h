#pragma once

#include "platform/dshow/BaseRenderer.h"
#include "platform/filters/IAudioStopHold.h"
#include "platform/filters/StopFade.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// Plays 16-bit PCM through an SDL2 audio device and keeps the graph's time: its
// clock and presented time are the media time the learner hears now, taken from
// the samples' times, so a tempo stage upstream stays in step. The device is
// probed when the input connects (a missing device fails the connection),
// held from Pause to Stop and plays only while the graph runs; about a fifth
// of a second is buffered. The device is the system's default one, or the
// named SDL output device (an audio-renderer moniker binds to one by name).
// A stop hold (IAudioStopHold) ends the sound at its sample; the presented time
// never runs past the last sample played.
class CSdlAudioRenderer final : public CBaseRenderer,
                                public IReferenceClock,
                                public IBasicAudio,
                                public IAudioStopHold {
 public:
  explicit CSdlAudioRenderer(std::string deviceName = {});
  ~CSdlAudioRenderer() override;
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  HRESULT Stop() override;
  HRESULT Pause() override;
  HRESULT Run(REFERENCE_TIME start) override;

  HRESULT GetTime(REFERENCE_TIME *time) override;
  HRESULT GetPresentedTime(REFERENCE_TIME *mediaTime) override;

  HRESULT put_Volume(long volume) override;
  HRESULT get_Volume(long *volume) override;
  HRESULT put_Balance(long balance) override;
  HRESULT get_Balance(long *balance) override;

  HRESULT SetStopHold(REFERENCE_TIME stop) override;
  HRESULT ReleaseStopHold() override;

  HRESULT checkMediaType(CBasePin *pin, const CMediaType &mt) override;
  HRESULT completeConnect(CBasePin *pin, IPin *peer) override;
  void breakConnect(CBasePin *pin) override;
  HRESULT newSegment(CBasePin *pin, REFERENCE_TIME start, REFERENCE_TIME stop,
                     double rate) override;

 protected:
  void *getInterface(REFIID iid) override;
  HRESULT render(IMediaSample *sample) override;
  bool drain() override;
  void discard() override;
  bool holdsWhilePaused() const override { return false; }

 private:
  struct Chunk {
    std::vector<uint8_t> data;
    size_t offset = 0;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
  };

  bool openDevice();
  void closeDevice();
  static void audioCallback(void *self, uint8_t *stream, int len);
  void fill(uint8_t *stream, int len);
  // Bytes of the front chunk to play next, at most `room`: up to the stop
  // hold, none while held; engages the hold on reaching it. Caller holds
  // m_bufLock.
  size_t playableBytes(const Chunk &chunk, size_t room);
  void releaseHold();
  REFERENCE_TIME mediaTimeAt(const Chunk &chunk, size_t offset) const;
  REFERENCE_TIME heardNow() const;  // caller holds m_bufLock
  size_t bufferedBytes() const;     // caller holds m_bufLock

  std::string m_deviceName;  // UTF-8; empty: the default device
  uint32_t m_device = 0;
  int m_rate = 0;
  int m_channels = 0;
  size_t m_maxBuffered = 0;
  mutable std::mutex m_bufLock;
  std::condition_variable m_space;
  std::deque<Chunk> m_chunks;
  // What the device started playing at the last callback, for interpolation,
  // and the end of what that callback gave it.
  bool m_heard = false;
  REFERENCE_TIME m_heardAt = 0;
  REFERENCE_TIME m_heardEnd = 0;
  double m_heardPace = 1.0;  // media time per real time in that chunk (tempo)
  std::chrono::steady_clock::time_point m_heardWhen;
  bool m_running = false;
  // The stop hold: armed at m_holdAt until the played sound crosses it, then
  // engaged: the fade plays, then silence until a release or flush.
  REFERENCE_TIME m_holdAt = kNoStopHold;
  REFERENCE_TIME m_playedEnd = 0;  // media time after the last sample taken from the queue
  bool m_holdArmed = false;        // the stream reaches the stop from before it
  bool m_holdEngaged = false;
  StopFade m_fade;
  std::atomic<long> m_volume{0};
  std::atomic<long> m_balance{0};
};
