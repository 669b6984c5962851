#include "platform/filters/DspFilter.h"

#include "platform/dshow/MediaSample.h"
#include "platform/filters/FilterClasses.h"
#include "platform/filters/TempoStops.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Small enough that the renderer's fifth of a second of buffer holds several:
// at half speed a block of 8192 frames left it one, and any stall of the
// streaming thread was heard as a gap.
constexpr long kBlockFrames = 2048;
}  // namespace

CDspFilter::CDspFilter() : CTransformFilter(CLSID_SnvDspFilter, u"DSP Filter") {}

CDspFilter::~CDspFilter() = default;

void *CDspFilter::getInterface(REFIID iid) {
  if (iid == IID_IDspFilter) return static_cast<IDspFilter *>(this);
  if (iid == IID_IAudioStopHold) return static_cast<IAudioStopHold *>(this);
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

HRESULT CDspFilter::SetStopHold(REFERENCE_TIME stop) {
  m_stopAt = stop;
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
  // One channel more: the source frames' numbers (TempoStops).
  m_tempo->setChannels(m_format.nChannels + 1);
  TempoStops::Configure(*m_tempo);
  m_bandPassGeneration = -1;
  std::lock_guard lock(m_callbackLock);
  if (m_callback) m_callback->MediaTypeChanged(&m_format);
}

void CDspFilter::resetStream() {
  if (m_tempo) m_tempo->clear();
  m_recent.clear();
  m_fedFrames = 0;
  m_fedEnd = -1;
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
  const double mediaPerFrame = 1e7 / m_format.nSamplesPerSec * double(m_tempoApplied) / 1000.0;
  for (;;) {
    // Whole blocks while streaming, the remainder at the end.
    const unsigned ready = m_tempo->numSamples();
    if (ready == 0 || (!all && ready < unsigned(kBlockFrames))) return S_OK;
    const long frames = std::min<long>(long(ready), kBlockFrames);
    const REFERENCE_TIME start = std::max(m_outTime + m_lead, m_outFloor);
    m_outTime += REFERENCE_TIME(std::llround(frames * mediaPerFrame));
    const HRESULT hr = deliverTempo(frames, start, std::max(m_outTime + m_lead, m_outFloor));
    if (hr != S_OK) return hr;
  }
}

HRESULT CDspFilter::deliverTempo(long frames, REFERENCE_TIME from, REFERENCE_TIME to) {
  const int channels = m_format.nChannels;
  std::vector<float> buffer;
  std::vector<int16_t> pcm(size_t(kBlockFrames) * size_t(channels));
  long sent = 0;
  while (sent < frames) {
    const long got = long(TempoStops::ReceiveNumbered(
        *m_tempo, pcm.data(), size_t(std::min<long>(frames - sent, kBlockFrames)), channels,
        buffer));
    if (got == 0) return S_OK;
    const REFERENCE_TIME start = from + REFERENCE_TIME(double(to - from) * sent / frames);
    sent += long(got);
    const REFERENCE_TIME stop = from + REFERENCE_TIME(double(to - from) * sent / frames);
    const HRESULT hr = deliverPcm(pcm.data(), long(got), start, stop);
    if (hr != S_OK) return hr;
  }
  return S_OK;
}

void CDspFilter::putTempo(const int16_t *pcm, long frames) {
  if (frames <= 0) return;
  TempoStops::KeepRecent(m_recent, pcm, size_t(frames), m_format.nChannels);
  std::vector<float> in;
  TempoStops::PutNumbered(*m_tempo, pcm, size_t(frames), m_format.nChannels, double(m_fedFrames), 1,
                          in);
  m_fedFrames += frames;
}

// Sound already made, spread over the media times from..to.
HRESULT CDspFilter::deliverMade(const std::vector<int16_t> &pcm, REFERENCE_TIME from,
                                REFERENCE_TIME to) {
  const long channels = m_format.nChannels;
  const long frames = long(pcm.size()) / channels;
  for (long sent = 0; sent < frames;) {
    const long n = std::min<long>(frames - sent, kBlockFrames);
    const REFERENCE_TIME start = from + REFERENCE_TIME(double(to - from) * sent / frames);
    const REFERENCE_TIME stop = from + REFERENCE_TIME(double(to - from) * (sent + n) / frames);
    const HRESULT hr = deliverPcm(pcm.data() + sent * channels, n, start, stop);
    if (hr != S_OK) return hr;
    sent += n;
  }
  return S_OK;
}

// The block holds the stop: the stage takes the source up to it and gives out
// the sound up to the frame that plays its last source frame (TempoStops), the
// last ending on the stop's time; then it starts afresh from the stop. The
// renderer holds what follows.
HRESULT CDspFilter::tempoThroughCut(const int16_t *pcm, long frames, REFERENCE_TIME start,
                                    REFERENCE_TIME stop) {
  const REFERENCE_TIME stopAt = m_stopAt;
  if (stopAt == kNoStopHold || stopAt <= start || stopAt > stop) {
    putTempo(pcm, frames);
    return pullTempoOutput(false);
  }
  const long before = std::clamp<long>(
      long(std::llround(double(stopAt - start) * m_format.nSamplesPerSec / 1e7)), 0, frames);
  putTempo(pcm, before);
  const HRESULT hr = deliverToStop(stopAt);
  if (hr != S_OK) return hr;
  putTempo(pcm + size_t(before) * m_format.nChannels, frames - before);
  return pullTempoOutput(false);
}

// SoundTouch holds the source up to `stopAt`: the sound from the stage's count
// to there, up to the frame that plays the last source frame (TempoStops), the
// last ending on stopAt's time; then the stage starts afresh from there.
HRESULT CDspFilter::deliverToStop(REFERENCE_TIME stopAt) {
  const double mediaPerFrame = 1e7 / m_format.nSamplesPerSec * double(m_tempoApplied) / 1000.0;
  const long toStop =
      std::max<long>(0, long(std::llround(double(stopAt - m_outTime) / mediaPerFrame)));
  const std::vector<int16_t> toEnd = TempoStops::SoundToStop(
      *m_tempo, m_recent, m_format.nChannels, double(m_fedFrames - 1), unsigned(toStop));
  const REFERENCE_TIME from = std::min(std::max(m_outTime + m_lead, m_outFloor), stopAt);
  const HRESULT hr = deliverMade(toEnd, from, stopAt);
  m_tempo->clear();
  m_recent.clear();
  m_fedFrames = 0;
  m_outTime = m_outFloor = stopAt;
  return hr;
}

void CDspFilter::leaveTempo() {
  // Back to normal speed: what SoundTouch still holds is a few milliseconds; send what it has.
  pullTempoOutput(true);
  m_tempo->clear();
  m_fedFrames = 0;
  m_fedEnd = -1;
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
    m_lead = REFERENCE_TIME(TempoStops::LeadFrames(*m_tempo) * 1e7 / m_format.nSamplesPerSec);
  }
  if (m_outTime < 0) m_outTime = m_outFloor = timed ? start : 0;
  m_fedEnd = timed ? stop : -1;
  if (!timed) {
    putTempo(pcm.data(), frames);
    return pullTempoOutput(false);
  }
  return tempoThroughCut(pcm.data(), frames, start, stop);
}

void CDspFilter::drainOutput() {
  if (!m_tempoActive) return;
  // The stream's end is met as a stop is: SoundTouch's own flush pads the
  // source with silence, which slowed sound lets through as a gap before its
  // last moments. Without the samples' times it can only flush.
  if (m_fedEnd < 0) {
    m_tempo->flush();
    pullTempoOutput(true);
  } else if (m_fedFrames > 0) {
    deliverToStop(m_fedEnd);
  }
}
