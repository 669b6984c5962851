/*
 * Turns the buffers SDL's callback hands over into timed samples of one fixed size on both output
 * pins. From the stopped state, Pause sets up the rings, opens the device and starts the delivery
 * thread; Run lets the device record, and Stop pauses it, joins the thread and closes the device.
 * Sound passes from record through the ring to take, which gathers a whole sample, then to
 * deliver, which applies the line's switch and gain and stamps the times. Format and sample size
 * change only while stopped, so the thread can read the size once.
 */
#include "platform/filters/SdlCaptureSource.h"

#include "platform/dshow/MediaSample.h"
#include "platform/filters/FilterClasses.h"
#include "platform/filters/SdlDevices.h"

#include <QString>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
struct Format {
  int rate;
  int channels;
};
// What the pin offers; the first is the default.
constexpr Format kFormats[] = {{44100, 2}, {44100, 1}, {48000, 2}, {48000, 1}, {22050, 2},
                               {22050, 1}, {16000, 1}, {11025, 1}, {8000, 1}};
constexpr int kMaxBufferMs = 2000;
// How far the delivery thread may fall behind the device (a disk that stops
// for a while) before sound is lost: five seconds, or two samples of the
// negotiated size.
constexpr int kRingSeconds = 5;
// With this many gaps waiting, record keeps its open gap and goes on adding to it until a place is
// free.
constexpr size_t kRingGaps = 64;

// The largest power of two from 256 to 8192 that fits in one delivered sample, or 256 if none
// does. 1000 frames give 512; the default half second at 44100 Hz, 22050 frames, stops at 8192.
int deviceSamplesFor(int bufferFrames) {
  int samples = 256;
  while (samples * 2 <= bufferFrames && samples < 8192) samples *= 2;
  return samples;
}

// The block size and byte rate must agree with the rate and channels, because bufferBytes and
// deliver divide by them: 44100 Hz stereo needs 4 and 176400.
const WAVEFORMATEX *pcm16(const CMediaType &mt) {
  const WAVEFORMATEX *wf = mt.waveFormat();
  if (!(mt.majortype == MEDIATYPE_Audio) || !(mt.subtype == MEDIASUBTYPE_PCM) || !wf)
    return nullptr;
  const bool ok = wf->wFormatTag == WAVE_FORMAT_PCM && wf->wBitsPerSample == 16 &&
                  (wf->nChannels == 1 || wf->nChannels == 2) && wf->nSamplesPerSec >= 8000 &&
                  wf->nSamplesPerSec <= 48000 && wf->nBlockAlign == wf->nChannels * 2 &&
                  wf->nAvgBytesPerSec == wf->nSamplesPerSec * wf->nBlockAlign;
  return ok ? wf : nullptr;
}
}  // namespace

// A pin's category; counted with the filter that owns it, like its pin.
class CSdlCaptureSource::PinCategory final : public IKsPropertySet {
 public:
  PinCategory(IUnknown *owner, const GUID &category) : m_owner(owner), m_category(category) {}
  HRESULT QueryInterface(REFIID iid, void **object) override {
    if (!object) return E_POINTER;
    *object = iid == IID_IKsPropertySet || iid == IID_IUnknown ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return m_owner->AddRef(); }
  ULONG Release() override { return m_owner->Release(); }
  HRESULT Get(REFGUID set, ULONG id, void *, ULONG, void *data, ULONG dataLength,
              ULONG *returned) override {
    if (set != AMPROPSETID_Pin || id != AMPROPERTY_PIN_CATEGORY) return E_PROP_ID_UNSUPPORTED;
    if (!data || dataLength < sizeof(GUID)) return E_UNEXPECTED;
    std::memcpy(data, &m_category, sizeof(GUID));
    if (returned) *returned = sizeof(GUID);
    return S_OK;
  }

 private:
  // Not counted: the filter owns this object, and a reference back would keep the filter's own
  // count from reaching zero.
  IUnknown *m_owner;
  GUID m_category;
};

CSdlCaptureSource::CSdlCaptureSource(std::string deviceName)
    : CBaseFilter(CLSID_SdlCaptureSource, u"Audio Capture"),
      m_deviceName(std::move(deviceName)),
      m_format(PcmMediaType(kFormats[0].rate, kFormats[0].channels, 16)) {
  const QString line =
      m_deviceName.empty() ? QStringLiteral("Microphone") : QString::fromStdString(m_deviceName);
  m_line = addPin(line.toStdU16String(), PINDIR_INPUT);
  m_capture = addPin(u"Capture", PINDIR_OUTPUT);
  m_preview = addPin(u"Preview", PINDIR_OUTPUT);
  // Several base interfaces each bring an IUnknown, so the cast picks the one the categories count
  // on.
  auto *self = static_cast<IBaseFilter *>(this);
  m_captureCategory = std::make_unique<PinCategory>(self, PIN_CATEGORY_CAPTURE);
  m_previewCategory = std::make_unique<PinCategory>(self, PIN_CATEGORY_PREVIEW);
}

CSdlCaptureSource::~CSdlCaptureSource() {
  // The thread must be joined before the members it uses go; destroying a std::thread that is
  // still joinable ends the program.
  stopDelivery();
  closeDevice();
}

void *CSdlCaptureSource::pinInterface(CBasePin *pin, REFIID iid) {
  if (pin == m_line) {
    return iid == IID_IAMAudioInputMixer ? static_cast<IAMAudioInputMixer *>(this) : nullptr;
  }
  if (iid == IID_IKsPropertySet) {
    return static_cast<IKsPropertySet *>(pin == m_capture ? m_captureCategory.get()
                                                          : m_previewCategory.get());
  }
  // Both output pins hand out the filter's own interface, so a format or buffer size set through
  // one holds for the other.
  if (iid == IID_IAMStreamConfig) return static_cast<IAMStreamConfig *>(this);
  if (iid == IID_IAMBufferNegotiation) return static_cast<IAMBufferNegotiation *>(this);
  return nullptr;
}

HRESULT CSdlCaptureSource::checkMediaType(CBasePin *pin, const CMediaType &mt) {
  if (pin == m_line) return VFW_E_TYPE_NOT_ACCEPTED;  // a line, never connected
  std::lock_guard lock(m_lock);
  return m_format.sameAs(mt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CSdlCaptureSource::getMediaType(CBasePin *pin, int index, CMediaType *mt) {
  if (pin == m_line || index != 0) return S_FALSE;
  std::lock_guard lock(m_lock);
  *mt = m_format;
  return S_OK;
}

// ---- IAMStreamConfig ----

HRESULT CSdlCaptureSource::SetFormat(const AM_MEDIA_TYPE *mt) {
  if (!mt) return E_POINTER;
  const CMediaType wanted(*mt);
  // The check is a range, not the kFormats list, so 32000 Hz passes as well.
  if (!pcm16(wanted)) return VFW_E_INVALIDMEDIATYPE;
  std::lock_guard lock(m_lock);
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  // A connected pin has agreed on the present format with its peer, so the format may not change
  // under it.
  if (m_capture->isConnected() || m_preview->isConnected()) return VFW_E_ALREADY_CONNECTED;
  m_format = wanted;
  return S_OK;
}

HRESULT CSdlCaptureSource::GetFormat(AM_MEDIA_TYPE **mt) {
  if (!mt) return E_POINTER;
  std::lock_guard lock(m_lock);
  *mt = CreateMediaType(&m_format);
  return *mt ? S_OK : E_OUTOFMEMORY;
}

HRESULT CSdlCaptureSource::GetNumberOfCapabilities(int *count, int *size) {
  if (!count || !size) return E_POINTER;
  *count = int(std::size(kFormats));
  *size = int(sizeof(AUDIO_STREAM_CONFIG_CAPS));
  return S_OK;
}

HRESULT CSdlCaptureSource::GetStreamCaps(int index, AM_MEDIA_TYPE **mt, uint8_t *caps) {
  if (!mt || !caps) return E_POINTER;
  if (index < 0 || index >= int(std::size(kFormats))) return S_FALSE;
  const Format f = kFormats[index];
  const CMediaType type = PcmMediaType(f.rate, f.channels, 16);
  *mt = CreateMediaType(&type);
  if (!*mt) return E_OUTOFMEMORY;
  // Lowest, highest and step for channels, bits and rate in turn; each entry describes one exact
  // format, so lowest equals highest.
  const AUDIO_STREAM_CONFIG_CAPS c{MEDIATYPE_Audio,
                                   ULONG(f.channels),
                                   ULONG(f.channels),
                                   1,
                                   16,
                                   16,
                                   1,
                                   ULONG(f.rate),
                                   ULONG(f.rate),
                                   1};
  std::memcpy(caps, &c, sizeof c);
  return S_OK;
}

// ---- IAMBufferNegotiation ----

LONG CSdlCaptureSource::bufferBytes() const {
  const WAVEFORMATEX *wf = m_format.waveFormat();
  const LONG perSecond = LONG(wf->nAvgBytesPerSec);
  LONG bytes = m_bufferBytes > 0 ? m_bufferBytes : perSecond / 2;
  bytes = std::min(bytes, perSecond * kMaxBufferMs / 1000);
  return std::max<LONG>(wf->nBlockAlign, bytes - bytes % wf->nBlockAlign);
}

HRESULT CSdlCaptureSource::SuggestAllocatorProperties(const ALLOCATOR_PROPERTIES *props) {
  if (!props) return E_POINTER;
  std::lock_guard lock(m_lock);
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  // Only the size is used. It is kept as suggested, and bufferBytes fits it to the format at each
  // call, so a later SetFormat needs no adjustment here.
  m_bufferBytes = props->cbBuffer > 0 ? props->cbBuffer : 0;
  return S_OK;
}

HRESULT CSdlCaptureSource::GetAllocatorProperties(ALLOCATOR_PROPERTIES *props) {
  if (!props) return E_POINTER;
  std::lock_guard lock(m_lock);
  *props = {1, bufferBytes(), 1, 0};
  return S_OK;
}

// ---- IAMAudioInputMixer ----

HRESULT CSdlCaptureSource::put_Enable(bool enable) {
  // Applied in deliver, not while recording, so a change also reaches sound still waiting in the
  // ring.
  m_lineEnabled = enable;
  return S_OK;
}

HRESULT CSdlCaptureSource::get_Enable(bool *enable) {
  if (!enable) return E_POINTER;
  *enable = m_lineEnabled;
  return S_OK;
}

HRESULT CSdlCaptureSource::put_MixLevel(double level) {
  // Written as a negated range so that NaN is refused too.
  if (!(level >= 0.0 && level <= 1.0)) return E_INVALIDARG;
  m_gain = level;
  return S_OK;
}

HRESULT CSdlCaptureSource::get_MixLevel(double *level) {
  if (!level) return E_POINTER;
  *level = m_gain;
  return S_OK;
}

// ---- streaming ----

bool CSdlCaptureSource::openDevice() {
  if (m_device) return true;
  const WAVEFORMATEX *wf = m_format.waveFormat();
  // SDL converts whatever the device records to this format.
  m_device = OpenSdlAudioDevice(m_deviceName, true, int(wf->nSamplesPerSec), wf->nChannels,
                                uint16_t(deviceSamplesFor(bufferBytes() / wf->nBlockAlign)),
                                &CSdlCaptureSource::audioCallback, this);
  return m_device != 0;
}

void CSdlCaptureSource::closeDevice() { CloseSdlAudioDevice(m_device); }

void CSdlCaptureSource::audioCallback(void *self, uint8_t *stream, int len) {
  auto *source = static_cast<CSdlCaptureSource *>(self);
  source->record(stream, size_t(len));
  // Released after record, also when the buffer was dropped, so the thread wakes to data already
  // in place.
  source->m_recordedReady.release();
}

// A buffer goes in whole or not at all, so a gap is whole frames; the gap is
// published before the sound after it.
void CSdlCaptureSource::record(const uint8_t *stream, size_t len) {
  // Say 1000 bytes are free and 4096-byte buffers arrive: two are dropped and the open gap grows
  // to 8192 bytes at the current write position. Once 4096 bytes are free, the gap is published
  // and the third buffer is written at that same position, since a gap takes no room in the ring.
  // If m_gaps is full, the buffer joins the gap even though it would fit.
  if (m_recorded.writable() >= len && m_openGap.bytes > 0 && m_gaps.write(&m_openGap, 1) == 1)
    m_openGap = {};
  if (m_openGap.bytes == 0 && m_recorded.writable() >= len) {
    m_recorded.write(stream, len);
    return;
  }
  if (m_openGap.bytes == 0) m_openGap.at = m_recorded.writePosition();
  m_openGap.bytes += len;
}

HRESULT CSdlCaptureSource::Pause() {
  std::lock_guard lock(m_lock);
  if (m_state == State_Running) {
    SDL_PauseAudioDevice(m_device, 1);
  } else if (m_state == State_Stopped) {
    // Ready before the device starts the callback.
    m_recorded.reset(std::max(size_t(m_format.waveFormat()->nAvgBytesPerSec) * kRingSeconds,
                              size_t(bufferBytes()) * 2));
    m_gaps.reset(kRingGaps);
    m_openGap = {};
    m_silenceOwed = 0;
    m_quit = false;
    // On failure no thread has started and the state is still stopped, so Pause can be tried
    // again.
    if (!openDevice()) return E_FAIL;
    m_bytesDelivered = 0;
    // The new thread waits for m_lock, held here, before it reads the sample size.
    m_thread = std::thread(&CSdlCaptureSource::deliveryLoop, this);
  }
  m_state = State_Paused;
  return S_OK;
}

HRESULT CSdlCaptureSource::Run(REFERENCE_TIME start) {
  std::lock_guard lock(m_lock);
  const HRESULT hr = CBaseFilter::Run(start);
  if (SUCCEEDED(hr)) SDL_PauseAudioDevice(m_device, 0);
  return hr;
}

HRESULT CSdlCaptureSource::Stop() {
  {
    std::lock_guard lock(m_lock);
    if (m_device) SDL_PauseAudioDevice(m_device, 1);
  }
  // Joined without m_lock: deliveryLoop and deliver take it, so holding it here could block both
  // threads for good.
  stopDelivery();
  std::lock_guard lock(m_lock);
  closeDevice();
  m_state = State_Stopped;
  return S_OK;
}

void CSdlCaptureSource::stopDelivery() {
  // Set before the release, so that the thread woken by it sees the flag. Whole samples it is
  // already working through still go out; an unfinished one is dropped.
  m_quit = true;
  m_recordedReady.release();
  if (m_thread.joinable()) m_thread.join();
}

void CSdlCaptureSource::deliveryLoop() {
  RunAtAudioDevicePriority(true);
  size_t chunk;
  {
    std::lock_guard lock(m_lock);
    chunk = size_t(bufferBytes());
  }
  std::vector<uint8_t> bytes(chunk);
  size_t have = 0;
  for (;;) {
    m_recordedReady.acquire();
    if (m_quit) return;
    // One wake may give several samples or none. A short result stays in `bytes`, and `have`
    // carries its length over to the next wake.
    while ((have = take(bytes, have)) == chunk) {
      deliver(bytes);
      have = 0;
    }
  }
}

// With 2000-byte samples and 500 bytes queued before a 3000-byte gap, this sample gets the 500
// bytes and 1500 of silence; m_silenceOwed keeps the other 1500 for the start of the next.
size_t CSdlCaptureSource::take(std::vector<uint8_t> &bytes, size_t have) {
  while (have < bytes.size()) {
    const uint64_t at = m_recorded.readPosition();
    if (m_silenceOwed == 0 && m_gaps.readable() > 0 && m_gaps.peek(0).at == at) {
      m_silenceOwed = m_gaps.peek(0).bytes;
      m_gaps.skip(1);
    }
    if (m_silenceOwed > 0) {  // the lost sound's time, kept as silence
      const size_t n = size_t(std::min<uint64_t>(m_silenceOwed, bytes.size() - have));
      std::fill_n(bytes.begin() + std::ptrdiff_t(have), n, uint8_t(0));
      have += n;
      m_silenceOwed -= n;
      continue;
    }
    size_t n = bytes.size() - have;
    // Stops the read at the next published gap, so that its silence goes in before the sound that
    // follows.
    if (m_gaps.readable() > 0) n = size_t(std::min<uint64_t>(n, m_gaps.peek(0).at - at));
    const size_t got = m_recorded.read(bytes.data() + have, n);
    if (got == 0) break;
    have += got;
  }
  return have;
}

// Works on its own copy of the bytes, so the caller's buffer can be refilled. The gain is at most
// 1, so the rounded values stay within 16 bits.
void CSdlCaptureSource::deliver(std::vector<uint8_t> bytes) {
  auto *pcm = reinterpret_cast<int16_t *>(bytes.data());
  const size_t count = bytes.size() / 2;
  if (!m_lineEnabled) {
    std::fill(pcm, pcm + count, int16_t(0));
  } else if (const double gain = m_gain; gain < 1.0) {
    for (size_t i = 0; i < count; ++i) pcm[i] = int16_t(std::lround(pcm[i] * gain));
  }
  LONG perSecond;
  {
    std::lock_guard lock(m_lock);
    perSecond = LONG(m_format.waveFormat()->nAvgBytesPerSec);
  }
  // Both times come from the running byte total, so rounding doesn't add up and each sample starts
  // where the last one stopped. At 176400 bytes per second, the first 88200 bytes run from 0 to
  // 5000000, half a second in 100 ns units.
  const REFERENCE_TIME start = m_bytesDelivered * 10000000 / perSecond;
  m_bytesDelivered += int64_t(bytes.size());
  const REFERENCE_TIME stop = m_bytesDelivered * 10000000 / perSecond;
  for (CBasePin *pin : {m_capture, m_preview}) {
    if (!pin->isConnected()) continue;
    ComPtr<IMediaSample> sample = CMediaSample::make(bytes.data(), bytes.size(), start, stop);
    sample->SetSyncPoint(true);
    // True just for the first sample after a start from stopped; lost sound was filled with
    // silence, so the times run on without a break.
    sample->SetDiscontinuity(start == 0);
    pin->deliver(sample.get());
  }
}
