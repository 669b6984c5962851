#pragma once

#include "platform/dshow/BaseFilter.h"
#include "platform/filters/SpscRing.h"

#include <atomic>
#include <memory>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

// Records from an SDL2 capture device (the default one, or one by name) as
// 16-bit PCM on two output pins carrying the same sound: "Capture" and
// "Preview". The format is chosen through IAMStreamConfig and the size of each
// delivered sample through IAMBufferNegotiation (both on either output pin).
// The device is opened at Pause (a missing device fails it) and records only
// while the graph runs. The input pin named after the device stands for its
// one input line (IAMAudioInputMixer): the mix level is a gain applied here,
// disabling the line records silence. Samples carry the stream time from the
// first run: bytes recorded over bytes per second. Each output pin tells its
// category (capture, preview) through IKsPropertySet.
//
// Threads: the graph's thread calls the state and format methods; SDL's
// capture thread calls the callback, which only copies the sound into a
// lock-free ring (a full ring drops the sound and notes the gap) and wakes
// the delivery thread through a semaphore; the delivery thread (at the
// capture thread's priority, so that it keeps up) cuts the ring into samples,
// silence in the gaps, and delivers them. Lock: m_lock (filter
// state and format); the callback takes none.
class CSdlCaptureSource final : public CBaseFilter,
                                public IAMStreamConfig,
                                public IAMBufferNegotiation,
                                public IAMAudioInputMixer {
 public:
  explicit CSdlCaptureSource(std::string deviceName = {});
  ~CSdlCaptureSource() override;
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  HRESULT Stop() override;
  HRESULT Pause() override;
  HRESULT Run(REFERENCE_TIME start) override;

  // Output pins.
  HRESULT SetFormat(const AM_MEDIA_TYPE *mt) override;
  HRESULT GetFormat(AM_MEDIA_TYPE **mt) override;
  HRESULT GetNumberOfCapabilities(int *count, int *size) override;
  HRESULT GetStreamCaps(int index, AM_MEDIA_TYPE **mt, uint8_t *caps) override;
  HRESULT SuggestAllocatorProperties(const ALLOCATOR_PROPERTIES *props) override;
  HRESULT GetAllocatorProperties(ALLOCATOR_PROPERTIES *props) override;
  // The input line pin.
  HRESULT put_Enable(bool enable) override;
  HRESULT get_Enable(bool *enable) override;
  HRESULT put_MixLevel(double level) override;
  HRESULT get_MixLevel(double *level) override;

  HRESULT checkMediaType(CBasePin *pin, const CMediaType &mt) override;
  HRESULT getMediaType(CBasePin *pin, int index, CMediaType *mt) override;
  void *pinInterface(CBasePin *pin, REFIID iid) override;

 private:
  class PinCategory;

  bool openDevice();
  void closeDevice();
  // Sound SDL could not put in the ring: its length, at a ring position.
  struct Gap {
    uint64_t at = 0;
    uint64_t bytes = 0;
  };

  static void audioCallback(void *self, uint8_t *stream, int len);
  void record(const uint8_t *stream, size_t len);
  void deliveryLoop();
  // Fills `bytes` from the ring and the gaps, from `have` on; what it holds now.
  size_t take(std::vector<uint8_t> &bytes, size_t have);
  void stopDelivery();
  void deliver(std::vector<uint8_t> bytes);
  LONG bufferBytes() const;  // caller holds m_lock

  std::string m_deviceName;  // UTF-8; empty: the default device
  CBasePin *m_line;
  CBasePin *m_capture;
  CBasePin *m_preview;
  std::unique_ptr<PinCategory> m_captureCategory;
  std::unique_ptr<PinCategory> m_previewCategory;

  CMediaType m_format;     // guarded by m_lock
  LONG m_bufferBytes = 0;  // 0: half a second

  uint32_t m_device = 0;
  // Callback to delivery thread. The gap not yet in m_gaps is the callback's.
  SpscRing<uint8_t> m_recorded;
  SpscRing<Gap> m_gaps;
  Gap m_openGap;
  uint64_t m_silenceOwed = 0;  // the delivery thread's: of a gap it reached
  std::counting_semaphore<> m_recordedReady{0};
  std::atomic<bool> m_quit{false};
  std::thread m_thread;
  int64_t m_bytesDelivered = 0;
  std::atomic<bool> m_lineEnabled{true};
  std::atomic<double> m_gain{1.0};
};
