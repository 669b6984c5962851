#include "platform/filters/SdlAudioRenderer.h"

#include "platform/filters/FilterClasses.h"

#include <SDL2/SDL.h>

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
  if (!wf || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = int(wf->nSamplesPerSec);
  want.format = AUDIO_S16SYS;
  want.channels = uint8_t(wf->nChannels);
  want.samples = kDeviceSamples;
  want.callback = &CSdlAudioRenderer::audioCallback;
  want.userdata = this;
  m_device = SDL_OpenAudioDevice(m_deviceName.empty() ? nullptr : m_deviceName.c_str(), 0, &want,
                                 &have, 0);
  if (m_device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m_rate = want.freq;
  m_channels = want.channels;
  m_maxBuffered = size_t(m_rate) * size_t(m_channels) * 2 * kBufferMs / 1000;
  return true;
}

void CSdlAudioRenderer::closeDevice() {
  if (!m_device) return;
  SDL_CloseAudioDevice(m_device);  // waits for a running callback to return
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m_device = 0;
}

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
    m_running = false;
    if (m_heard) {  // freeze the interpolation where playback stopped
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - m_heardWhen).count();
      m_heardAt += REFERENCE_TIME(std::min(elapsed, double(kDeviceSamples) / std::max(1, m_rate)) *
                                  1e7 * m_heardPace);
      m_heardWhen = std::chrono::steady_clock::now();
    }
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
  const LONG len = sample->GetActualDataLength();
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
  if (!m_chunks.empty()) {
    const Chunk &first = m_chunks.front();
    m_heard = true;
    m_heardAt = mediaTimeAt(first, first.offset);
    const double realSpan = double(first.data.size()) / (double(m_rate) * m_channels * 2);
    m_heardPace = realSpan > 0 ? double(first.stop - first.start) / 1e7 / realSpan : 1.0;
    m_heardWhen = std::chrono::steady_clock::now();
  }
  size_t done = 0;
  while (done < size_t(len) && !m_chunks.empty()) {
    Chunk &c = m_chunks.front();
    const size_t n = std::min(size_t(len) - done, c.data.size() - c.offset);
    std::memcpy(stream + done, c.data.data() + c.offset, n);
    c.offset += n;
    done += n;
    if (c.offset >= c.data.size()) m_chunks.pop_front();
  }
  const float gain = gainOf(m_volume);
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

HRESULT CSdlAudioRenderer::GetPresentedTime(REFERENCE_TIME *mediaTime) {
  if (!mediaTime) return E_POINTER;
  std::lock_guard lock(m_bufLock);
  if (!m_heard) {
    std::lock_guard stateLock(m_lock);
    *mediaTime = m_segmentStart;
    return S_FALSE;
  }
  REFERENCE_TIME t = m_heardAt;
  if (m_running) {
    // Between callbacks the device plays on: interpolate, at most one device period.
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_heardWhen).count();
    t += REFERENCE_TIME(std::min(elapsed, double(kDeviceSamples) / std::max(1, m_rate)) * 1e7 *
                        m_heardPace);
  }
  *mediaTime = t;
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
