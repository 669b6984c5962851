#include "platform/filters/DspFilter.h"

#include "platform/dshow/MediaSample.h"
#include "platform/filters/FilterClasses.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr long kBlockFrames = 8192;
}

CDspFilter::CDspFilter() : CTransformFilter(CLSID_SnvDspFilter, u"DSP Filter") {}

CDspFilter::~CDspFilter() = default;

void *CDspFilter::getInterface(REFIID iid) {
  if (iid == IID_IDspFilter) return static_cast<IDspFilter *>(this);
  return CTransformFilter::getInterface(iid);
}

HRESULT CDspFilter::put_DSPEnabled(bool enabled) {
  m_enabled = enabled;
  return S_OK;
}

HRESULT CDspFilter::get_DSPEnabled(bool *enabled) {
  if (!enabled) return E_POINTER;
  *enabled = m_enabled;
  return S_OK;
}

HRESULT CDspFilter::put_Tempo(long thousandths) {
  if (thousandths < kDspTempoMin || thousandths > kDspTempoMax) return E_INVALIDARG;
  m_tempoWanted = thousandths;
  return S_OK;
}

HRESULT CDspFilter::get_Tempo(long *thousandths) {
  if (!thousandths) return E_POINTER;
  *thousandths = m_tempoWanted;
  return S_OK;
}

HRESULT CDspFilter::put_ChannelOrder(bool enabled, int sourceOfLeft, int sourceOfRight) {
  if (sourceOfLeft < 0 || sourceOfLeft > 1 || sourceOfRight < 0 || sourceOfRight > 1)
    return E_INVALIDARG;
  m_leftFrom = sourceOfLeft;
  m_rightFrom = sourceOfRight;
  m_orderOn = enabled;
  return S_OK;
}

HRESULT CDspFilter::put_BandPass(bool enabled, long lowHz, long highHz) {
  if (lowHz <= 0 || highHz <= 0) return E_INVALIDARG;
  m_bandLow = lowHz;
  m_bandHigh = highHz;
  m_bandOn = enabled;
  ++m_bandGeneration;
  return S_OK;
}

HRESULT CDspFilter::SetCallback(IDspPcmCallback *callback) {
  std::lock_guard lock(m_callbackLock);
  m_callback = callback;
  if (callback && m_in->isConnected()) callback->MediaTypeChanged(&m_format);
  return S_OK;
}

HRESULT CDspFilter::checkInputType(const CMediaType &mt) {
  const WAVEFORMATEX *wf = mt.waveFormat();
  if (!(mt.majortype == MEDIATYPE_Audio) || !(mt.subtype == MEDIASUBTYPE_PCM) || !wf)
    return VFW_E_TYPE_NOT_ACCEPTED;
  const bool ok = wf->wFormatTag == WAVE_FORMAT_PCM && wf->wBitsPerSample == 16 &&
                  wf->nChannels >= 1 && wf->nChannels <= 8 && wf->nSamplesPerSec >= 1000 &&
                  wf->nSamplesPerSec <= 384000;
  return ok ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDspFilter::getOutputType(int index, CMediaType *mt) {
  if (index != 0) return S_FALSE;
  *mt = m_in->mediaType();
  return S_OK;
}

void CDspFilter::inputConnected() {
  const CMediaType mt = m_in->mediaType();
  m_format = *mt.waveFormat();
  m_tempo = std::make_unique<soundtouch::SoundTouch>();
  m_tempo->setSampleRate(m_format.nSamplesPerSec);
  m_tempo->setChannels(m_format.nChannels);
  m_bandPassGeneration = -1;
  std::lock_guard lock(m_callbackLock);
  if (m_callback) m_callback->MediaTypeChanged(&m_format);
}

void CDspFilter::resetStream() {
  if (m_tempo) m_tempo->clear();
  m_tempoActive = false;
  m_outTime = -1;
  m_bandPass.reset();
  std::lock_guard lock(m_callbackLock);
  if (m_callback) m_callback->Flush();
}

void CDspFilter::applyStages(int16_t *pcm, long frames) {
  const int channels = m_format.nChannels;
  if (m_orderOn && channels >= 2) {
    const int left = m_leftFrom, right = m_rightFrom;
    for (long f = 0; f < frames; ++f) {
      int16_t *frame = pcm + f * channels;
      const int16_t l = frame[left], r = frame[right];
      frame[0] = l;
      frame[1] = r;
    }
  }
  if (m_bandOn) {
    if (m_bandPassGeneration != m_bandGeneration) {
      m_bandPassGeneration = m_bandGeneration;
      m_bandPass.setup(int(m_format.nSamplesPerSec), channels, int(m_bandLow), int(m_bandHigh));
    }
    m_bandPass.process(pcm, frames);
  }
  std::lock_guard lock(m_callbackLock);
  if (m_callback) m_callback->PCMData(pcm, frames, &m_format);
}

HRESULT CDspFilter::deliverPcm(const int16_t *pcm, long frames, REFERENCE_TIME start,
                               REFERENCE_TIME stop) {
  ComPtr<IMediaSample> out = CMediaSample::make(reinterpret_cast<const uint8_t *>(pcm),
                                                size_t(frames) * m_format.nBlockAlign, start, stop);
  return m_out->deliver(out.get());
}

HRESULT CDspFilter::pullTempoOutput(bool all) {
  const int channels = m_format.nChannels;
  std::vector<float> buffer(size_t(kBlockFrames) * size_t(channels));
  std::vector<int16_t> pcm(buffer.size());
  const double mediaPerFrame = 1e7 / m_format.nSamplesPerSec * double(m_tempoApplied) / 1000.0;
  for (;;) {
    // Whole blocks while streaming, the remainder at the end.
    if (!all && m_tempo->numSamples() < unsigned(kBlockFrames)) return S_OK;
    const unsigned got = m_tempo->receiveSamples(buffer.data(), kBlockFrames);
    if (got == 0) return S_OK;
    for (size_t i = 0; i < size_t(got) * size_t(channels); ++i)
      pcm[i] = int16_t(std::clamp(std::lround(buffer[i] * 32768.0f), -32768L, 32767L));
    const REFERENCE_TIME start = m_outTime;
    m_outTime += REFERENCE_TIME(std::llround(got * mediaPerFrame));
    const HRESULT hr = deliverPcm(pcm.data(), long(got), start, m_outTime);
    if (hr != S_OK) return hr;
  }
}

void CDspFilter::leaveTempo() {
  // Back to normal speed: what SoundTouch still holds is a few milliseconds; send what it has.
  pullTempoOutput(true);
  m_tempo->clear();
  m_tempoActive = false;
  m_outTime = -1;
}

HRESULT CDspFilter::transform(IMediaSample *sample) {
  if (!m_enabled) return m_out->deliver(sample);
  uint8_t *data = nullptr;
  sample->GetPointer(&data);
  const long frames = sample->GetActualDataLength() / std::max<int>(1, m_format.nBlockAlign);
  if (frames <= 0) return S_OK;
  REFERENCE_TIME start = 0, stop = 0;
  const bool timed = SUCCEEDED(sample->GetTime(&start, &stop));
  std::vector<int16_t> pcm(size_t(frames) * m_format.nChannels);
  std::copy_n(reinterpret_cast<const int16_t *>(data), pcm.size(), pcm.data());
  applyStages(pcm.data(), frames);

  const long tempo = m_tempoWanted;
  if (tempo == kDspTempoNormal) {
    if (m_tempoActive) leaveTempo();
    return timed ? deliverPcm(pcm.data(), frames, start, stop)
                 : deliverPcm(pcm.data(), frames, 0, 0);
  }
  if (!m_tempoActive || tempo != m_tempoApplied) {
    if (m_tempoActive) pullTempoOutput(false);
    m_tempo->setTempo(double(tempo) / 1000.0);
    m_tempoApplied = tempo;
    m_tempoActive = true;
  }
  if (m_outTime < 0) m_outTime = timed ? start : 0;
  std::vector<float> in(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) in[i] = float(pcm[i]) / 32768.0f;
  m_tempo->putSamples(in.data(), unsigned(frames));
  return pullTempoOutput(false);
}

void CDspFilter::drainOutput() {
  if (!m_tempoActive) return;
  m_tempo->flush();
  pullTempoOutput(true);
}
