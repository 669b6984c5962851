/*
 * Filters 16-bit PCM in place and rebuilds its stage lazily when the settings or the stream format
 * change. SetBandPass only stores values and bumps a generation number; PCMData compares that with
 * the number the stage was built for. PCMData and Flush share the lock that guards the stage.
 */
#include "playback/graph/TdcdspBandPass.h"

TdcdspBandPass::TdcdspBandPass(QString name) : m_name(std::move(name)) {}

void *TdcdspBandPass::getInterface(REFIID iid) {
  if (iid == IID_IDspPcmCallback) return static_cast<IDspPcmCallback *>(this);
  return nullptr;
}

void TdcdspBandPass::SetBandPass(bool enabled, int lowHz, int highHz) {
  m_lowHz = lowHz;
  m_highHz = highHz;
  m_enabled = enabled;
  // Bumped last, so a block that sees the new number also sees the new edges.
  ++m_generation;
}

HRESULT TdcdspBandPass::PCMData(int16_t *pcm, long frames, const WAVEFORMATEX *format) {
  if (!m_enabled || !pcm || !format || frames <= 0 || format->wBitsPerSample != 16) return S_OK;
  std::lock_guard lock(m_lock);
  // Read before the edges: a change landing during setup leaves the older number stored, and the
  // next block sets the stage up again.
  const int generation = m_generation;
  if (generation != m_stageGeneration || format->nSamplesPerSec != m_stageRate ||
      format->nChannels != m_stageChannels) {
    m_stage.setup(int(format->nSamplesPerSec), format->nChannels, m_lowHz, m_highHz);
    m_stageGeneration = generation;
    m_stageRate = format->nSamplesPerSec;
    m_stageChannels = format->nChannels;
  }
  if (m_stage.ready()) m_stage.process(pcm, frames);
  return S_OK;
}

HRESULT TdcdspBandPass::MediaTypeChanged(const WAVEFORMATEX *) { return Flush(); }

HRESULT TdcdspBandPass::Flush() {
  std::lock_guard lock(m_lock);
  m_stage.reset();
  return S_OK;
}
