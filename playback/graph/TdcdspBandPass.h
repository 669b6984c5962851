#pragma once

#include "platform/filters/DspBandPass.h"
#include "platform/filters/IDspFilter.h"

#include <QString>

#include <atomic>
#include <mutex>

// The band-pass stage hooked to a DSP filter's PCM tap: every 16-bit block
// passes through it in place; a new stream format or a flush resets it.
// Settings may change from the main thread; blocks come on the streaming thread.
class TdcdspBandPass final : public CUnknown, public IDspPcmCallback {
 public:
  explicit TdcdspBandPass(QString name);
  SNV_DECLARE_IUNKNOWN(IDspPcmCallback)

  const QString &Name() const { return m_name; }
  // Off by default; the edges in Hz.
  void SetBandPass(bool enabled, int lowHz, int highHz);

  HRESULT PCMData(int16_t *pcm, long frames, const WAVEFORMATEX *format) override;
  HRESULT MediaTypeChanged(const WAVEFORMATEX *format) override;
  HRESULT Flush() override;

 protected:
  void *getInterface(REFIID iid) override;

 private:
  const QString m_name;
  std::atomic<bool> m_enabled{false};
  std::atomic<int> m_lowHz{1500};
  std::atomic<int> m_highHz{2000};
  std::atomic<int> m_generation{0};  // bumped by every settings change

  // The stage below: streaming thread, and resets from any thread. The DSP
  // filter calls in under its callback lock; nothing is taken under this one.
  std::mutex m_lock;
  DspBandPass m_stage;
  int m_stageGeneration = -1;
  uint32_t m_stageRate = 0;
  int m_stageChannels = 0;
};
