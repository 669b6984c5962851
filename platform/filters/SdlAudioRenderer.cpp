#include "platform/filters/SdlAudioRenderer.h"

#include "platform/filters/FilterClasses.h"
#include "platform/filters/SdlDevices.h"
#include "platform/win/WaveOutMixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr int kBufferMs = 200;
constexpr int kDeviceSamples = 1024;

float gainOf(long hundredthsDb) {
  if (hundredthsDb <= -10000) return 0.0f;
  return float(std::pow(10.0, double(hundredthsDb) / 2000.0));
}
}  // namespace

CSdlAudioRenderer::CSdlAudioRenderer(std::string deviceName)
    : CBaseRenderer(CLSID_SdlAudioRenderer, u"Audio Renderer"),
      m_deviceName(std::move(deviceName)) {}

CSdlAudioRenderer::~CSdlAudioRenderer() { closeDevice(); }

void *CSdlAudioRenderer::getInterface(REFIID iid) {
  if (iid == IID_IReferenceClock) return static_cast<IReferenceClock *>(this);
  if (iid == IID_IBasicAudio) return static_cast<IBasicAudio *>(this);
  if (iid == IID_IAudioStopHold) return static_cast<IAudioStopHold *>(this);
  return CBaseRenderer::getInterface(iid);
}

HRESULT CSdlAudioRenderer::checkMediaType(CBasePin *, const CMediaType &mt) {
  const WAVEFORMATEX *wf = mt.waveFormat();
  if (!(mt.majortype == MEDIATYPE_Audio) || !(mt.subtype == MEDIASUBTYPE_PCM) || !wf)
    return VFW_E_TYPE_NOT_ACCEPTED;
  const bool ok = wf->wFormatTag == WAVE_FORMAT_PCM && wf->wBitsPerSample == 16 &&
                  wf->nChannels >= 1 && wf->nChannels <= 8 && wf->nSamplesPerSec >= 1000 &&
                  wf->nSamplesPerSec <= 384000;
  return ok ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CSdlAudioRenderer::completeConnect(CBasePin *, IPin *) {
  // Probe the device now, so a machine without sound fails the connection and the
  // graph can pick another renderer; it is held only while the graph is active.
  if (!openDevice()) return E_FAIL;
  closeDevice();
  return S_OK;
}

void CSdlAudioRenderer::breakConnect(CBasePin *) { closeDevice(); }

bool CSdlAudioRenderer::openDevice() {
  if (m_device) return true;
  const CMediaType mt = m_in->mediaType();
  const WAVEFORMATEX *wf = mt.waveFormat();
  if (!wf) return false;
  m_device = OpenSdlAudioDevice(m_deviceName, false, int(wf->nSamplesPerSec), wf->nChannels,
                                kDeviceSamples, &CSdlAudioRenderer::audioCallback, this);
  if (m_device == 0) return false;
  m_rate = int(wf->nSamplesPerSec);
  m_channels = wf->nChannels;
  m_maxBuffered = size_t(m_rate) * size_t(m_channels) * 2 * kBufferMs / 1000;
  std::lock_guard lock(m_bufLock);
  m_fade.setup(m_channels, size_t(m_rate) * kStopHoldFadeMs / 1000);
  return true;
}

void CSdlAudioRenderer::closeDevice() { CloseSdlAudioDevice(m_device); }

HRESULT CSdlAudioRenderer::Stop() {
  {
    std::lock_guard lock(m_bufLock);
    m_running = false;
  }
  const HRESULT hr = CBaseRenderer::Stop();
  closeDevice();
  return hr;
}

HRESULT CSdlAudioRenderer::Pause() {
  if (m_in->isConnected() && !openDevice()) return E_FAIL;
  SDL_PauseAudioDevice(m_device, 1);
  {
    std::lock_guard lock(m_bufLock);
    if (m_heard) {  // freeze the interpolation where playback stopped
      m_heardAt = heardNow();
      m_heardWhen = std::chrono::steady_clock::now();
    }
    m_running = false;
  }
  return CBaseRenderer::Pause();
}

HRESULT CSdlAudioRenderer::Run(REFERENCE_TIME start) {
  const HRESULT hr = CBaseRenderer::Run(start);
  {
    std::lock_guard lock(m_bufLock);
    m_running = true;
    m_heardWhen = std::chrono::steady_clock::now();
  }
  if (m_device) SDL_PauseAudioDevice(m_device, 0);
  return hr;
}

HRESULT CSdlAudioRenderer::newSegment(CBasePin *pin, REFERENCE_TIME start, REFERENCE_TIME stop,
                                      double rate) {
  {
    std::lock_guard lock(m_bufLock);
    m_heard = false;
    m_playedEnd = start;
    m_holdArmed = m_holdAt != kNoStopHold && start < m_holdAt;  // crossed only from before
  }
  return CBaseRenderer::newSegment(pin, start, stop, rate);
}

size_t CSdlAudioRenderer::bufferedBytes() const {
  size_t total = 0;
  for (const Chunk &c : m_chunks) total += c.data.size() - c.offset;
  return total;
}

HRESULT CSdlAudioRenderer::render(IMediaSample *sample) {
  Chunk chunk;
  uint8_t *data = nullptr;
  sample->GetPointer(&data);
  // Whole frames only, so the device never takes half of one.
  const LONG block = std::max(1, m_channels) * 2;
  const LONG len = sample->GetActualDataLength() / block * block;
  if (len <= 0) return S_OK;
  chunk.data.assign(data, data + len);
  const size_t bytesPerSecond = size_t(m_rate) * size_t(m_channels) * 2;
  if (FAILED(sample->GetTime(&chunk.start, &chunk.stop)) || chunk.stop <= chunk.start) {
    std::lock_guard lock(m_bufLock);
    chunk.start = m_chunks.empty() ? m_segmentStart : m_chunks.back().stop;
    chunk.stop = chunk.start + REFERENCE_TIME(double(len) * 1e7 / double(bytesPerSecond));
  }
  std::unique_lock lock(m_bufLock);
  // Wait for room; a stop or flush ends the wait (checked through the filter state).
  for (;;) {
    {
      std::lock_guard stateLock(m_lock);
      if (interrupted()) return S_FALSE;
    }
    if (bufferedBytes() < m_maxBuffered) break;
    m_space.wait_for(lock, std::chrono::milliseconds(10));
  }
  m_chunks.push_back(std::move(chunk));
  return S_OK;
}

bool CSdlAudioRenderer::drain() {
  std::unique_lock lock(m_bufLock);
  for (;;) {
    {
      std::lock_guard stateLock(m_lock);
      if (interrupted()) return false;
    }
    if (m_chunks.empty() && m_running) return true;
    m_space.wait_for(lock, std::chrono::milliseconds(10));
  }
}

void CSdlAudioRenderer::discard() {
  std::lock_guard lock(m_bufLock);
  m_chunks.clear();
  m_holdEngaged = false;  // what it held is gone; the stop stays for the next stream
  m_fade.clear();
  m_space.notify_all();
}

REFERENCE_TIME CSdlAudioRenderer::mediaTimeAt(const Chunk &c, size_t offset) const {
  if (c.data.empty()) return c.start;
  return c.start +
         REFERENCE_TIME(double(c.stop - c.start) * double(offset) / double(c.data.size()));
}

void CSdlAudioRenderer::audioCallback(void *self, uint8_t *stream, int len) {
  static_cast<CSdlAudioRenderer *>(self)->fill(stream, len);
}

void CSdlAudioRenderer::fill(uint8_t *stream, int len) {
  std::memset(stream, 0, size_t(len));
  std::lock_guard lock(m_bufLock);
  if (!m_running) return;
  const size_t block = size_t(m_channels) * 2;
  size_t done = 0;
  bool played = false;
  while (done < size_t(len) && !m_chunks.empty()) {
    Chunk &c = m_chunks.front();
    const size_t n = playableBytes(c, size_t(len) - done);
    if (n == 0) break;  // held at the stop
    if (!played) {
      played = true;
      m_heardAt = mediaTimeAt(c, c.offset);
      const double realSpan = double(c.data.size()) / (double(m_rate) * double(block));
      m_heardPace = realSpan > 0 ? double(c.stop - c.start) / 1e7 / realSpan : 1.0;
    }
    std::memcpy(stream + done, c.data.data() + c.offset, n);
    auto *pcm = reinterpret_cast<int16_t *>(stream + done);
    m_fade.fadeIn(pcm, n / block);
    m_fade.remember(pcm, n / block);
    c.offset += n;
    done += n;
    m_playedEnd = m_heardEnd = mediaTimeAt(c, c.offset);
    if (c.offset >= c.data.size()) m_chunks.pop_front();
  }
  if (m_holdEngaged && m_fade.fading())
    done += m_fade.take(reinterpret_cast<int16_t *>(stream + done), (size_t(len) - done) / block) *
            block;
  // Held or starved, the learner hears no further than the last sample played.
  if (!played) m_heardAt = m_heardEnd;
  m_heard = m_heard || played;
  m_heardWhen = std::chrono::steady_clock::now();
  const float gain = gainOf(m_volume) * WaveOutMixer::Gain();
  const long balance = m_balance;
  const float left = gain * (balance > 0 ? gainOf(-balance) : 1.0f);
  const float right = gain * (balance < 0 ? gainOf(balance) : 1.0f);
  if (left != 1.0f || right != 1.0f) {
    auto *pcm = reinterpret_cast<int16_t *>(stream);
    const size_t count = done / 2;
    for (size_t i = 0; i < count; ++i) {
      const bool isLeft = m_channels < 2 || i % size_t(m_channels) == 0;
      const float g =
          m_channels < 2 ? gain : (isLeft ? left : (i % size_t(m_channels) == 1 ? right : gain));
      pcm[i] = int16_t(std::lround(pcm[i] * g));
    }
  }
  m_space.notify_all();
}

size_t CSdlAudioRenderer::playableBytes(const Chunk &c, size_t room) {
  const size_t block = size_t(m_channels) * 2;
  const size_t n = std::min(room, c.data.size() - c.offset) / block * block;
  if (m_holdEngaged) return 0;
  if (!m_holdArmed) return n;
  // The first frame at or past the stop.
  const size_t frames = c.data.size() / block;
  const double at = double(m_holdAt - c.start) * double(frames) / double(c.stop - c.start);
  const size_t stopFrame = size_t(std::clamp(std::ceil(at), 0.0, double(frames)));
  if (stopFrame * block >= c.offset + n) return n;
  if (stopFrame * block > c.offset) return stopFrame * block - c.offset;
  m_holdEngaged = true;
  m_holdArmed = false;
  m_fade.start();
  return 0;
}

void CSdlAudioRenderer::releaseHold() {
  if (!m_holdEngaged) return;
  m_holdEngaged = false;
  m_holdAt = kNoStopHold;
  m_holdArmed = false;
  m_fade.startFadeIn();
}

HRESULT CSdlAudioRenderer::SetStopHold(REFERENCE_TIME stop) {
  std::lock_guard lock(m_bufLock);
  if (m_holdEngaged && (stop == kNoStopHold || stop > m_playedEnd)) releaseHold();
  if (m_holdEngaged) return S_OK;
  m_holdAt = stop;
  m_holdArmed = stop != kNoStopHold && stop > m_playedEnd;
  return S_OK;
}

HRESULT CSdlAudioRenderer::ReleaseStopHold() {
  std::lock_guard lock(m_bufLock);
  releaseHold();
  return S_OK;
}

REFERENCE_TIME CSdlAudioRenderer::heardNow() const {
  REFERENCE_TIME t = m_heardAt;
  if (m_running) {
    // Between callbacks the device plays on: interpolate, at most one device period.
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_heardWhen).count();
    t += REFERENCE_TIME(std::min(elapsed, double(kDeviceSamples) / std::max(1, m_rate)) * 1e7 *
                        m_heardPace);
  }
  return std::min(t, m_heardEnd);
}

HRESULT CSdlAudioRenderer::GetPresentedTime(REFERENCE_TIME *mediaTime) {
  if (!mediaTime) return E_POINTER;
  std::lock_guard lock(m_bufLock);
  if (!m_heard) {
    std::lock_guard stateLock(m_lock);
    *mediaTime = m_segmentStart;
    return S_FALSE;
  }
  *mediaTime = heardNow();
  return S_OK;
}

HRESULT CSdlAudioRenderer::GetTime(REFERENCE_TIME *time) {
  if (!time) return E_POINTER;
  GetPresentedTime(time);
  return S_OK;
}

HRESULT CSdlAudioRenderer::put_Volume(long volume) {
  if (volume < -10000 || volume > 0) return E_INVALIDARG;
  m_volume = volume;
  return S_OK;
}

HRESULT CSdlAudioRenderer::get_Volume(long *volume) {
  if (!volume) return E_POINTER;
  *volume = m_volume;
  return S_OK;
}

HRESULT CSdlAudioRenderer::put_Balance(long balance) {
  if (balance < -10000 || balance > 10000) return E_INVALIDARG;
  m_balance = balance;
  return S_OK;
}

HRESULT CSdlAudioRenderer::get_Balance(long *balance) {
  if (!balance) return E_POINTER;
  *balance = m_balance;
  return S_OK;
}
