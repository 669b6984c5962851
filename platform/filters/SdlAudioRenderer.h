#pragma once

#include "platform/dshow/BaseRenderer.h"
#include "platform/filters/IAudioStopHold.h"
#include "platform/filters/SdlCallbackLock.h"
#include "platform/filters/SdlDevices.h"
#include "platform/filters/SeqLockValue.h"
#include "platform/filters/SpscRing.h"
#include "platform/filters/StopFade.h"

#include <atomic>
#include <mutex>
#include <string>

// Plays 16-bit PCM through an SDL2 audio device and keeps the graph's time: its
// clock and presented time are the media time the learner hears now, taken from
// the samples' times, so a tempo stage upstream stays in step. The device is
// probed when the input connects (a missing device fails the connection),
// held from Pause to Stop and plays only while the graph runs; about a fifth
// of a second is buffered. Paused, it lets the device go when another output
// of the program needs it on a system with only one (SdlOutputHolder), and
// opens it again at the next Run. In a graph that only decodes (IDecodeOnlyGraph) it
// opens no device and drops what it is given. The device is the system's default one, or the
// named SDL output device (an audio-renderer moniker binds to one by name).
// A stop hold (IAudioStopHold) ends the sound at its sample; the presented time
// never runs past the last sample played.
//
// Threads: the graph's thread calls the state and connection methods, the
// upstream streaming thread render, drain and newSegment, any thread the stop
// hold, volume, flushes and the clock; SDL's audio thread calls fill. Samples
// reach fill through two lock-free rings (the PCM, and its pieces' times);
// fill takes no lock, allocates nothing and frees nothing.
// Locks, never held together: m_lock (filter state; render holds it only to
// copy into the rings, and waits on it for room), and m_control then SDL's
// device lock (PlayStateLock), which keep fill off the play state for a few
// statements and are never held while waiting.
class CSdlAudioRenderer final : public CBaseRenderer,
                                public IReferenceClock,
                                public IBasicAudio,
                                public IAudioStopHold,
                                private SdlOutputHolder {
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
  // A piece of one sample's PCM in the ring (a sample longer than the room
  // left goes in pieces): its ring positions, and where the whole sample
  // starts in the ring, its size and media times, which the heard time is
  // interpolated over.
  struct Piece {
    uint64_t begin = 0;
    uint64_t end = 0;
    uint64_t sampleBegin = 0;
    uint64_t sampleBytes = 0;
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
  };
  // What the device started playing at the last callback, for interpolation,
  // and the end of what that callback gave it.
  struct Heard {
    bool heard;
    REFERENCE_TIME at;
    REFERENCE_TIME end;
    double pace;     // media time per real time in that sample (tempo)
    int64_t whenNs;  // steady clock
  };
  // The play state's lock: callers other than fill hold it to change what
  // fill reads (a few statements, never waiting).
  struct PlayStateLock {
    explicit PlayStateLock(CSdlAudioRenderer &renderer)
        : control(renderer.m_control), device(renderer.m_device) {}
    std::lock_guard<std::mutex> control;
    SdlCallbackLock device;
  };

  bool openDevice();
  void closeDevice();
  bool letIdleOutputGo() override;
  bool deviceLetGo();
  static void audioCallback(void *self, uint8_t *stream, int len);
  void fill(uint8_t *stream, int len);
  // The piece the next byte to play is in, after dropping played ones; null
  // when nothing is queued.
  const Piece *frontPiece();
  // Bytes of the piece to play next, at most `room`, `offset` bytes into its
  // sample: up to the stop hold, none while held; engages the hold on reaching it.
  size_t playableBytes(const Piece &piece, size_t offset, size_t room);
  void applyGain(uint8_t *stream, size_t bytes) const;
  void releaseHold();
  void publishHeard();
  // Room for the next bytes of a sample; the first ones wait for less than
  // the buffer's worth to be queued. Caller holds m_lock.
  bool hasRoom(bool sampleStart) const;
  // Queue a sample's bytes (silence without data) as its pieces; false when a
  // stop or flush came first. Caller holds m_lock through `lock`.
  bool queue(std::unique_lock<std::recursive_mutex> &lock, const uint8_t *data, Piece piece);
  bool queueLeadSilence(std::unique_lock<std::recursive_mutex> &lock, const Piece &first);
  REFERENCE_TIME mediaTimeAt(const Piece &piece, uint64_t offset) const;
  REFERENCE_TIME heardNow(const Heard &heard) const;

  std::string m_deviceName;  // UTF-8; empty: the default device
  // In a graph that only decodes (IDecodeOnlyGraph): no device, samples dropped.
  std::atomic<bool> m_decodeOnly{false};
  // Set on connection, before any thread streams.
  int m_rate = 0;
  int m_channels = 0;
  size_t m_maxBuffered = 0;
  // Producer: the streaming thread, under m_lock. Consumer: fill, or a holder
  // of PlayStateLock (a flush drops what is queued).
  SpscRing<uint8_t> m_pcm;
  SpscRing<Piece> m_pieces;
  REFERENCE_TIME m_lastStop = 0;  // the streaming thread's last sample's end
  // Streaming thread: a sample of the current segment was queued.
  bool m_segmentSounded = false;
  // Less than this between a segment's start and its first sound is the decoders' rounding.
  static constexpr REFERENCE_TIME kLeadSlack = 5000;

  std::mutex m_control;
  uint32_t m_device = 0;  // changed under m_control
  bool m_letGo = false;   // under m_control: closed while paused, for another output
  std::atomic<bool> m_running{false};
  // The play state: fill's, or a PlayStateLock holder's.
  Heard m_heard{};
  // The stop hold: armed at m_holdAt until the played sound crosses it, then
  // engaged: the fade plays, then silence until a release or flush.
  REFERENCE_TIME m_holdAt = kNoStopHold;
  REFERENCE_TIME m_playedEnd = 0;  // media time after the last sample taken from the queue
  bool m_holdArmed = false;        // the stream reaches the stop from before it
  bool m_holdEngaged = false;
  StopFade m_fade;
  // m_heard as any thread reads it.
  SeqLockValue<Heard> m_heardShared;
  std::atomic<long> m_volume{0};
  std::atomic<long> m_balance{0};
};
