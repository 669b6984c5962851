#include "platform/filters/SdlAudioRenderer.h"

#include "platform/filters/FilterClasses.h"
#include "platform/filters/SdlDevices.h"
#include "platform/win/WaveOutMixer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace {
constexpr int kBufferMs = 200;
constexpr int kDeviceSamples = 1024;
// The rings hold five times the buffer, so a long sample goes in whole.
constexpr int kRingBuffers = 5;
constexpr size_t kRingPieces = 1024;
// How often a waiting streaming thread looks for room (fill wakes no one).
constexpr auto kRoomPoll = std::chrono::milliseconds(5);

float gainOf(long hundredthsDb) {
  if (hundredthsDb <= -10000) return 0.0f;
  return float(std::pow(10.0, double(hundredthsDb) / 2000.0));
}

int64_t steadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

CSdlAudioRenderer::CSdlAudioRenderer(std::string deviceName)
    : CBaseRenderer(CLSID_SdlAudioRenderer, u"Audio Renderer"),
      m_deviceName(std::move(deviceName)) {
  m_heardShared.store(m_heard);
  AddSdlOutputHolder(this);
}

CSdlAudioRenderer::~CSdlAudioRenderer() {
  RemoveSdlOutputHolder(this);
  closeDevice();
}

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
  const CMediaType mt = m_in->mediaType();
  const WAVEFORMATEX *wf = mt.waveFormat();
  if (!wf) return E_FAIL;
  {
    std::lock_guard lock(m_control);
    m_rate = int(wf->nSamplesPerSec);
    m_channels = wf->nChannels;
    m_maxBuffered = size_t(m_rate) * size_t(m_channels) * 2 * kBufferMs / 1000;
    m_pcm.reset(m_maxBuffered * kRingBuffers);
    m_pieces.reset(kRingPieces);
    m_fade.setup(m_channels, size_t(m_rate) * kStopHoldFadeMs / 1000);
  }
  // A graph that only decodes is never heard: its renderer opens no device.
  auto decodeOnly = ComPtr<IFilterGraph>(graph()).as<IDecodeOnlyGraph>(IID_IDecodeOnlyGraph);
  m_decodeOnly = decodeOnly && decodeOnly->DecodeOnly();
  if (m_decodeOnly) return S_OK;
  // Probe the device now, so a machine without sound fails the connection and the
  // graph can pick another renderer; it is held only while the graph is active.
  if (!openDevice()) return E_FAIL;
  closeDevice();
  return S_OK;
}

void CSdlAudioRenderer::breakConnect(CBasePin *) { closeDevice(); }

bool CSdlAudioRenderer::openDevice() {
  std::lock_guard lock(m_control);
  if (m_device || m_decodeOnly) return true;
  if (m_rate == 0) return false;
  // SDL opens the device paused: fill runs from Run on.
  m_device = OpenSdlAudioDevice(m_deviceName, false, m_rate, m_channels, kDeviceSamples,
                                &CSdlAudioRenderer::audioCallback, this, this);
  if (m_device) m_letGo = false;
  return m_device != 0;
}

void CSdlAudioRenderer::closeDevice() {
  std::lock_guard lock(m_control);
  CloseSdlAudioDevice(m_device);
  m_letGo = false;
}

bool CSdlAudioRenderer::letIdleOutputGo() {
  std::unique_lock lock(m_control, std::try_to_lock);
  if (!lock.owns_lock() || !m_device || m_running) return false;
  CloseSdlAudioDevice(m_device);
  m_letGo = true;
  return true;
}

bool CSdlAudioRenderer::deviceLetGo() {
  std::lock_guard lock(m_control);
  return m_letGo;
}

HRESULT CSdlAudioRenderer::Stop() {
  m_running = false;
  const HRESULT hr = CBaseRenderer::Stop();
  closeDevice();
  return hr;
}

HRESULT CSdlAudioRenderer::Pause() {
  // A device let go for another output stays closed until the next Run.
  if (m_in->isConnected() && !deviceLetGo() && !openDevice()) return E_FAIL;
  SDL_PauseAudioDevice(m_device, 1);
  {
    PlayStateLock lock(*this);
    if (m_heard.heard) {  // freeze the interpolation where playback stopped
      m_heard.at = heardNow(m_heard);
      m_heard.whenNs = steadyNowNs();
      publishHeard();
    }
    m_running = false;
  }
  return CBaseRenderer::Pause();
}

HRESULT CSdlAudioRenderer::Run(REFERENCE_TIME start) {
  const HRESULT hr = CBaseRenderer::Run(start);
  {
    PlayStateLock lock(*this);
    m_running = true;
    m_heard.whenNs = steadyNowNs();
    publishHeard();
  }
  // Running, it is no longer let go; one let go while paused opens again here.
  if (m_in->isConnected()) openDevice();
  std::lock_guard lock(m_control);
  if (m_device) SDL_PauseAudioDevice(m_device, 0);
  return hr;
}

HRESULT CSdlAudioRenderer::newSegment(CBasePin *pin, REFERENCE_TIME start, REFERENCE_TIME stop,
                                      double rate) {
  {
    PlayStateLock lock(*this);
    m_heard.heard = false;
    publishHeard();
    m_playedEnd = start;
    m_segmentSounded = false;
    m_holdArmed = m_holdAt != kNoStopHold && start < m_holdAt;  // crossed only from before
  }
  return CBaseRenderer::newSegment(pin, start, stop, rate);
}

bool CSdlAudioRenderer::hasRoom(bool sampleStart) const {
  const size_t block = size_t(m_channels) * 2;
  if (m_pieces.writable() == 0 || m_pcm.writable() < block) return false;
  return !sampleStart || m_pcm.readable() < m_maxBuffered;
}

HRESULT CSdlAudioRenderer::render(IMediaSample *sample) {
  // The streaming thread feeds the device: at its priority (SdlDevices).
  if (!RunsAtAudioDevicePriority()) RunAtAudioDevicePriority(false);
  uint8_t *data = nullptr;
  sample->GetPointer(&data);
  // Whole frames only, so the device never takes half of one.
  const size_t block = size_t(std::max(1, m_channels)) * 2;
  const size_t len = size_t(std::max<LONG>(0, sample->GetActualDataLength())) / block * block;
  if (len == 0 || m_decodeOnly) return S_OK;
  Piece piece;
  piece.sampleBytes = len;
  std::unique_lock lock(m_lock);
  if (FAILED(sample->GetTime(&piece.start, &piece.stop)) || piece.stop <= piece.start) {
    const size_t bytesPerSecond = size_t(m_rate) * size_t(m_channels) * 2;
    piece.start = m_pcm.readable() == 0 ? m_segmentStart : m_lastStop;
    piece.stop = piece.start + REFERENCE_TIME(double(len) * 1e7 / double(bytesPerSecond));
  }
  if (!m_segmentSounded) {
    m_segmentSounded = true;
    if (!queueLeadSilence(lock, piece)) return S_FALSE;
  }
  if (!queue(lock, data, piece)) return S_FALSE;
  m_lastStop = piece.stop;
  return S_OK;
}

// A sound that starts after the segment's start (a film's sound that starts
// after its picture, a seek to before it) is played at its time: silence
// fills the media time up to it, at the sample's pace, so the clock, the
// picture and the stop hold run through it as through sound.
bool CSdlAudioRenderer::queueLeadSilence(std::unique_lock<std::recursive_mutex> &lock,
                                         const Piece &first) {
  const REFERENCE_TIME lead = first.start - m_segmentStart;
  if (lead <= kLeadSlack) return true;
  const size_t block = size_t(m_channels) * 2;
  const double pace = double(first.stop - first.start) / 1e7 /
                      (double(first.sampleBytes) / (double(m_rate) * double(block)));
  Piece silence;
  silence.start = m_segmentStart;
  silence.stop = first.start;
  silence.sampleBytes = size_t(std::llround(double(lead) / 1e7 / pace * m_rate)) * block;
  return queue(lock, nullptr, silence);
}

// Copied under the state lock, so a stop or flush (which sets the state, then
// drops what is queued) drops all of a sample or none of it. No data: silence.
bool CSdlAudioRenderer::queue(std::unique_lock<std::recursive_mutex> &lock, const uint8_t *data,
                              Piece piece) {
  static const uint8_t kSilence[4096] = {};
  const size_t block = size_t(m_channels) * 2;
  const size_t len = size_t(piece.sampleBytes);
  for (size_t done = 0; done < len;) {
    for (;;) {
      if (interrupted()) return false;
      if (hasRoom(done == 0)) break;
      m_wake.wait_for(lock, kRoomPoll);
    }
    const size_t most = data ? len - done : std::min(len - done, sizeof kSilence);
    const size_t n = std::min(most, m_pcm.writable()) / block * block;
    piece.begin = m_pcm.writePosition();
    if (done == 0) piece.sampleBegin = piece.begin;
    piece.end = piece.begin + m_pcm.write(data ? data + done : kSilence, n);
    m_pieces.write(&piece, 1);
    done += n;
  }
  return true;
}

bool CSdlAudioRenderer::drain() {
  if (m_decodeOnly) return true;
  std::unique_lock lock(m_lock);
  for (;;) {
    if (interrupted()) return false;
    if (m_pcm.readable() == 0 && m_running) return true;
    m_wake.wait_for(lock, kRoomPoll);
  }
}

void CSdlAudioRenderer::discard() {
  PlayStateLock lock(*this);
  m_pcm.dropAll();
  m_pieces.dropAll();
  m_holdEngaged = false;  // what it held is gone; the stop stays for the next stream
  m_fade.clear();
}

REFERENCE_TIME CSdlAudioRenderer::mediaTimeAt(const Piece &piece, uint64_t offset) const {
  if (piece.sampleBytes == 0) return piece.start;
  return piece.start + REFERENCE_TIME(double(piece.stop - piece.start) * double(offset) /
                                      double(piece.sampleBytes));
}

void CSdlAudioRenderer::audioCallback(void *self, uint8_t *stream, int len) {
  static_cast<CSdlAudioRenderer *>(self)->fill(stream, len);
}

const CSdlAudioRenderer::Piece *CSdlAudioRenderer::frontPiece() {
  while (m_pieces.readable() > 0) {
    const Piece &piece = m_pieces.peek(0);
    if (m_pcm.readPosition() < piece.end) return &piece;
    m_pieces.skip(1);
  }
  return nullptr;
}

void CSdlAudioRenderer::fill(uint8_t *stream, int len) {
  std::memset(stream, 0, size_t(len));
  if (!m_running) return;
  const size_t block = size_t(m_channels) * 2;
  size_t done = 0;
  bool played = false;
  while (done < size_t(len)) {
    const Piece *piece = frontPiece();
    if (!piece) break;
    const uint64_t offset = m_pcm.readPosition() - piece->sampleBegin;
    const size_t n = playableBytes(*piece, offset, size_t(len) - done);
    if (n == 0) break;  // held at the stop
    if (!played) {
      played = true;
      m_heard.at = mediaTimeAt(*piece, offset);
      const double realSpan = double(piece->sampleBytes) / (double(m_rate) * double(block));
      m_heard.pace = realSpan > 0 ? double(piece->stop - piece->start) / 1e7 / realSpan : 1.0;
    }
    m_pcm.read(stream + done, n);
    auto *pcm = reinterpret_cast<int16_t *>(stream + done);
    m_fade.fadeIn(pcm, n / block);
    m_fade.remember(pcm, n / block);
    done += n;
    m_playedEnd = m_heard.end = mediaTimeAt(*piece, offset + n);
  }
  if (m_holdEngaged && m_fade.fading())
    done += m_fade.take(reinterpret_cast<int16_t *>(stream + done), (size_t(len) - done) / block) *
            block;
  // Held or starved, the learner hears no further than the last sample played.
  if (!played) m_heard.at = m_heard.end;
  m_heard.heard = m_heard.heard || played;
  m_heard.whenNs = steadyNowNs();
  publishHeard();
  applyGain(stream, done);
}

void CSdlAudioRenderer::applyGain(uint8_t *stream, size_t bytes) const {
  const float gain = gainOf(m_volume) * WaveOutMixer::Gain();
  const long balance = m_balance;
  const float left = gain * (balance > 0 ? gainOf(-balance) : 1.0f);
  const float right = gain * (balance < 0 ? gainOf(balance) : 1.0f);
  if (left == 1.0f && right == 1.0f) return;
  auto *pcm = reinterpret_cast<int16_t *>(stream);
  const size_t count = bytes / 2;
  for (size_t i = 0; i < count; ++i) {
    const bool isLeft = m_channels < 2 || i % size_t(m_channels) == 0;
    const float g =
        m_channels < 2 ? gain : (isLeft ? left : (i % size_t(m_channels) == 1 ? right : gain));
    pcm[i] = int16_t(std::lround(pcm[i] * g));
  }
}

size_t CSdlAudioRenderer::playableBytes(const Piece &piece, size_t offset, size_t room) {
  const size_t block = size_t(m_channels) * 2;
  const size_t n = std::min<uint64_t>(room, piece.end - m_pcm.readPosition()) / block * block;
  if (m_holdEngaged) return 0;
  if (!m_holdArmed) return n;
  // The first frame at or past the stop.
  const size_t frames = piece.sampleBytes / block;
  const double at =
      double(m_holdAt - piece.start) * double(frames) / double(piece.stop - piece.start);
  const size_t stopFrame = size_t(std::clamp(std::ceil(at), 0.0, double(frames)));
  if (stopFrame * block >= offset + n) return n;
  if (stopFrame * block > offset) return stopFrame * block - offset;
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

void CSdlAudioRenderer::publishHeard() { m_heardShared.store(m_heard); }

HRESULT CSdlAudioRenderer::SetStopHold(REFERENCE_TIME stop) {
  PlayStateLock lock(*this);
  if (m_holdEngaged && (stop == kNoStopHold || stop > m_playedEnd)) releaseHold();
  if (m_holdEngaged) return S_OK;
  m_holdAt = stop;
  m_holdArmed = stop != kNoStopHold && stop > m_playedEnd;
  return S_OK;
}

HRESULT CSdlAudioRenderer::ReleaseStopHold() {
  PlayStateLock lock(*this);
  releaseHold();
  return S_OK;
}

REFERENCE_TIME CSdlAudioRenderer::heardNow(const Heard &heard) const {
  REFERENCE_TIME t = heard.at;
  if (m_running) {
    // Between callbacks the device plays on: interpolate, at most one device period.
    const double elapsed = double(steadyNowNs() - heard.whenNs) / 1e9;
    t += REFERENCE_TIME(std::min(elapsed, double(kDeviceSamples) / std::max(1, m_rate)) * 1e7 *
                        heard.pace);
  }
  return std::min(t, heard.end);
}

HRESULT CSdlAudioRenderer::GetPresentedTime(REFERENCE_TIME *mediaTime) {
  if (!mediaTime) return E_POINTER;
  const Heard heard = m_heardShared.load();
  if (!heard.heard) {
    std::lock_guard stateLock(m_lock);
    *mediaTime = m_segmentStart;
    return S_FALSE;
  }
  *mediaTime = heardNow(heard);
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
