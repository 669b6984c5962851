#include "platform/filters/FfmpegSource.h"

#include "platform/dshow/MediaSample.h"
#include "platform/filters/CodecFormat.h"
#include "platform/filters/DeliveryQueue.h"
#include "platform/filters/FfmpegAudioDecoder.h"
#include "platform/filters/MediaHeaderCheck.h"
#include "platform/filters/SdlDevices.h"
#include "platform/win/ProcessWork.h"

#include <QFileInfo>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
}

#include <algorithm>
#include <cstdlib>

namespace {
constexpr AVRational kMediaTimeBase{1, 10000000};
// Decoders need a little history before the target: MP3 reaches back into earlier
// frames for its bit reservoir, AAC and Vorbis overlap windows. They trim to the target.
constexpr int64_t kSeekPreroll100ns = 2500000;
// Room for one entry per MP3 frame of a long file, so seeks land on exact frames.
constexpr unsigned kMaxIndexBytes = 64u << 20;
// How far before the target a seek retreats, step by step, when the demuxer
// cannot seek there; the last step always reaches the start.
constexpr int64_t kSeekRetreats100ns[] = {0, 10000000, 50000000, 300000000, INT64_MAX / 2};
// Streams are stored loosely interleaved: a program stream's picture runs
// seconds ahead of its sound. Each stream ends at its own first packet past
// the stop; the reading ends when all have, or when one runs this far past it
// (a stream of a single picture never gets there). The sound's first packet
// after a dropout the stop lies in is awaited as far as the decoder would fill
// such a dropout with silence.
constexpr int64_t kMostLeadPastStop100ns = CFfmpegAudioDecoder::kMostGap100ns;

bool formatAllowed(const char *names, const QStringList &allowed) {
  if (allowed.isEmpty()) return true;
  const QStringList have = QString::fromLatin1(names).split(QLatin1Char(','));
  for (const QString &n : have) {
    if (allowed.contains(n)) return true;
  }
  return false;
}

std::u16string streamName(const AVStream *st, int number) {
  QString name = QStringLiteral("%1 %2")
                     .arg(st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? "Video" : "Audio")
                     .arg(number);
  if (const AVDictionaryEntry *lang = av_dict_get(st->metadata, "language", nullptr, 0))
    name += QStringLiteral(" (%1)").arg(QString::fromUtf8(lang->value));
  if (const AVDictionaryEntry *title = av_dict_get(st->metadata, "title", nullptr, 0))
    name += QStringLiteral(" %1").arg(QString::fromUtf8(title->value));
  return name.toStdU16String();
}
}  // namespace

struct CFfmpegSource::Output {
  CBasePin *pin = nullptr;
  AVMediaType kind = AVMEDIA_TYPE_UNKNOWN;
  std::atomic<int> stream{-1};
  CMediaType type;
  bool discontinuity = true;
  bool typeChanged = false;
  bool ended = false;  // a packet at or past the stop came
  std::unique_ptr<CDeliveryQueue> queue;
};

struct CFfmpegSource::Choice {
  int stream;
  std::u16string name;
};

CFfmpegSource::CFfmpegSource(const CLSID &clsid, std::u16string name, QStringList formats,
                             Mode mode)
    : CBaseFilter(clsid, std::move(name)), m_formats(std::move(formats)) {
  if (mode == Splitter) m_input = addPin(u"Input", PINDIR_INPUT);
}

CFfmpegSource::~CFfmpegSource() {
  stopStreaming(false);
  closeFile();
}

void *CFfmpegSource::getInterface(REFIID iid) {
  if (iid == IID_IFileSourceFilter)
    return m_input ? nullptr : static_cast<IFileSourceFilter *>(this);
  if (iid == IID_IMediaSeeking) return static_cast<IMediaSeeking *>(this);
  if (iid == IID_IAMStreamSelect) return static_cast<IAMStreamSelect *>(this);
  return CBaseFilter::getInterface(iid);
}

void CFfmpegSource::closeFile() {
  if (!m_fmt) return;
  AVIOContext *io = m_reader ? m_fmt->pb : nullptr;
  avformat_close_input(&m_fmt);
  if (io) {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
}

int CFfmpegSource::readStream(void *self, uint8_t *buffer, int size) {
  auto *source = static_cast<CFfmpegSource *>(self);
  LONG got = 0;
  if (FAILED(source->m_reader->SyncRead(source->m_readPos, size, buffer, &got)) || got <= 0)
    return AVERROR_EOF;
  source->m_readPos += got;
  return got;
}

int64_t CFfmpegSource::seekStream(void *self, int64_t offset, int whence) {
  auto *source = static_cast<CFfmpegSource *>(self);
  int64_t total = 0;
  source->m_reader->Length(&total, nullptr);
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return total;
    case SEEK_SET:
      source->m_readPos = offset;
      break;
    case SEEK_CUR:
      source->m_readPos += offset;
      break;
    case SEEK_END:
      source->m_readPos = total + offset;
      break;
    default:
      return -1;
  }
  return source->m_readPos;
}

HRESULT CFfmpegSource::completeConnect(CBasePin *pin, IPin *peer) {
  if (pin != m_input) return S_OK;
  std::lock_guard lock(m_lock);
  if (m_fmt) return VFW_E_ALREADY_CONNECTED;
  m_reader = ComPtr<IPin>(peer).as<IAsyncReader>(IID_IAsyncReader);
  if (!m_reader) return E_NOINTERFACE;
  int64_t total = 0;
  if (FAILED(m_reader->Length(&total, nullptr)) || total <= 0) return VFW_E_FILE_TOO_SHORT;
  constexpr int kIoBuffer = 64 * 1024;
  auto *buffer = static_cast<uint8_t *>(av_malloc(kIoBuffer));
  AVIOContext *io =
      buffer ? avio_alloc_context(buffer, kIoBuffer, 0, this, &readStream, nullptr, &seekStream)
             : nullptr;
  if (!io) {
    av_free(buffer);
    m_reader.reset();
    return E_OUTOFMEMORY;
  }
  const bool fit = MediaHeaderClaimsFit(io);
  m_fmt = fit ? avformat_alloc_context() : nullptr;
  if (!m_fmt) {
    av_freep(&io->buffer);
    avio_context_free(&io);
    m_reader.reset();
    return fit ? E_OUTOFMEMORY : VFW_E_INVALID_FILE_FORMAT;
  }
  m_fmt->pb = io;
  m_fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
  m_fmt->max_index_size = kMaxIndexBytes;
  if (avformat_open_input(&m_fmt, nullptr, nullptr, nullptr) < 0) {
    m_fmt = nullptr;  // freed by the failed open; the I/O context is ours
    av_freep(&io->buffer);
    avio_context_free(&io);
    m_reader.reset();
    return VFW_E_UNKNOWN_FILE_TYPE;
  }
  const HRESULT hr = openStreams();
  if (FAILED(hr)) m_reader.reset();
  return hr;
}

HRESULT CFfmpegSource::Load(const char16_t *fileName, const AM_MEDIA_TYPE *) {
  if (!fileName) return E_POINTER;
  if (m_input) return E_UNEXPECTED;
  std::lock_guard lock(m_lock);
  if (m_fmt) return E_UNEXPECTED;  // a source loads one file in its life
  const QString path = QString::fromStdU16String(fileName);
  const QFileInfo info(path);
  if (!info.isFile()) return VFW_E_NOT_FOUND_FILE;
  if (info.size() == 0) return VFW_E_FILE_TOO_SHORT;
  if (!MediaFileClaimsFit(path)) return VFW_E_INVALID_FILE_FORMAT;
  m_fmt = avformat_alloc_context();
  if (!m_fmt) return E_OUTOFMEMORY;
  m_fmt->max_index_size = kMaxIndexBytes;
  if (avformat_open_input(&m_fmt, path.toUtf8().constData(), nullptr, nullptr) < 0) {
    m_fmt = nullptr;  // freed by the failed open
    return VFW_E_UNKNOWN_FILE_TYPE;
  }
  const HRESULT hr = openStreams();
  if (SUCCEEDED(hr)) m_file = fileName;
  return hr;
}

HRESULT CFfmpegSource::openStreams() {
  if (!formatAllowed(m_fmt->iformat->name, m_formats)) {
    closeFile();
    return VFW_E_UNKNOWN_FILE_TYPE;
  }
  if (avformat_find_stream_info(m_fmt, nullptr) < 0) {
    closeFile();
    return VFW_E_INVALID_FILE_FORMAT;
  }
  const int audio = av_find_best_stream(m_fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  int video = av_find_best_stream(m_fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video >= 0 && (m_fmt->streams[video]->disposition & AV_DISPOSITION_ATTACHED_PIC)) video = -1;
  if (audio < 0 && video < 0) {
    closeFile();
    return VFW_E_UNSUPPORTED_STREAM;
  }
  m_startTime = m_fmt->start_time == AV_NOPTS_VALUE ? 0 : m_fmt->start_time * 10;
  m_duration = m_fmt->duration == AV_NOPTS_VALUE ? 0 : m_fmt->duration * 10;
  int audioNumber = 0;
  for (unsigned i = 0; i < m_fmt->nb_streams; ++i) {
    AVStream *st = m_fmt->streams[i];
    if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
      m_choices.push_back({int(i), streamName(st, ++audioNumber)});
    } else if (int(i) != video) {
      st->discard = AVDISCARD_ALL;
    }
  }
  for (int index : {video, audio}) {
    if (index < 0) continue;
    auto out = std::make_unique<Output>();
    out->kind = m_fmt->streams[index]->codecpar->codec_type;
    out->stream = index;
    out->type = CodecFormat::mediaTypeFor(m_fmt->streams[index]->codecpar);
    out->pin = addPin(out->kind == AVMEDIA_TYPE_VIDEO ? u"Video" : u"Audio", PINDIR_OUTPUT);
    out->queue = std::make_unique<CDeliveryQueue>(out->pin);
    m_outputs.push_back(std::move(out));
  }
  for (const Choice &c : m_choices) {
    if (c.stream != audio) m_fmt->streams[c.stream]->discard = AVDISCARD_ALL;
  }
  if (QString::fromLatin1(m_fmt->iformat->name)
          .split(QLatin1Char(','))
          .contains(QStringLiteral("mp3")))
    buildSeekIndex();
  m_demuxerUnread = true;
  return S_OK;
}

void CFfmpegSource::buildSeekIndex() {
  // One pass over the frames: an index entry per frame (libavformat's generic
  // index) gives exact seeks in VBR files, and the last frame the exact length.
  AVPacket *pkt = av_packet_alloc();
  int64_t end = 0;
  while (pkt && av_read_frame(m_fmt, pkt) >= 0) {
    if (pkt->pts != AV_NOPTS_VALUE)
      end = std::max(
          end, toMediaTime(pkt->pts + std::max<int64_t>(0, pkt->duration), pkt->stream_index));
    av_packet_unref(pkt);
  }
  av_packet_free(&pkt);
  if (end > 0) m_duration = end;
  av_seek_frame(m_fmt, -1, m_fmt->start_time == AV_NOPTS_VALUE ? 0 : m_fmt->start_time,
                AVSEEK_FLAG_BACKWARD);
}

HRESULT CFfmpegSource::GetCurFile(char16_t **fileName, AM_MEDIA_TYPE *mt) {
  if (!fileName) return E_POINTER;
  std::lock_guard lock(m_lock);
  *fileName = m_file.empty() ? nullptr : AllocString(m_file);
  if (mt) *mt = AM_MEDIA_TYPE();
  return m_file.empty() ? E_FAIL : S_OK;
}

int64_t CFfmpegSource::toMediaTime(int64_t ts, int streamIndex) const {
  return av_rescale_q(ts, m_fmt->streams[streamIndex]->time_base, kMediaTimeBase) - m_startTime;
}

CFfmpegSource::Output *CFfmpegSource::audioOutput() const {
  for (const auto &out : m_outputs) {
    if (out->kind == AVMEDIA_TYPE_AUDIO) return out.get();
  }
  return nullptr;
}

CFfmpegSource::Output *CFfmpegSource::outputFor(int streamIndex) {
  for (auto &out : m_outputs) {
    if (out->stream == streamIndex) return out.get();
  }
  return nullptr;
}

HRESULT CFfmpegSource::checkMediaType(CBasePin *pin, const CMediaType &mt) {
  if (pin == m_input)
    return mt.majortype == MEDIATYPE_Stream && !m_fmt ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  for (auto &out : m_outputs) {
    if (out->pin == pin) return out->type.sameAs(mt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  }
  return VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFfmpegSource::getMediaType(CBasePin *pin, int index, CMediaType *mt) {
  for (auto &out : m_outputs) {
    if (out->pin == pin && index == 0) {
      *mt = out->type;
      return S_OK;
    }
  }
  return S_FALSE;
}

// ---- streaming ----

HRESULT CFfmpegSource::Pause() {
  std::lock_guard lock(m_lock);
  const bool wasStopped = m_state == State_Stopped;
  CBaseFilter::Pause();
  if (wasStopped && m_fmt) startStreaming();
  return S_OK;
}

HRESULT CFfmpegSource::Stop() {
  std::lock_guard lock(m_lock);
  CBaseFilter::Stop();
  stopStreaming(true);
  return S_OK;
}

// Landing before the target is always right (the decoders trim to the segment
// start), so when a demuxer's timestamp search fails (RealMedia's does once it
// has read to the end) the seek retreats further, down to the start of the media.
bool CFfmpegSource::seekDemuxer(int64_t from) {
  // Near the start the seek reaches before 0, to the packets stamped there:
  // AAC's encoder priming, without which the first frame decodes faded. Only
  // the audio stream's own search finds them (another stream's lands at 0).
  const Output *audio = audioOutput();
  if (from < 0 && audio) {
    const AVStream *st = m_fmt->streams[audio->stream];
    if (av_seek_frame(m_fmt, st->index,
                      av_rescale_q(from + m_startTime, kMediaTimeBase, st->time_base),
                      AVSEEK_FLAG_BACKWARD) >= 0)
      return true;
  }
  for (int64_t back : kSeekRetreats100ns) {
    const int64_t at = std::max<int64_t>(0, from - back);
    if (av_seek_frame(m_fmt, -1, av_rescale_q(at + m_startTime, kMediaTimeBase, AV_TIME_BASE_Q),
                      AVSEEK_FLAG_BACKWARD) >= 0)
      return true;
    if (at == 0) break;
  }
  return false;
}

void CFfmpegSource::startStreaming() {
  const int64_t from = m_position - kSeekPreroll100ns;
  // A freshly opened demuxer stands at its first packet; seeking there anyway can
  // skip the sound packet stored beside the first picture (Matroska and RealMedia do).
  const bool standsThere = from <= 0 && m_demuxerUnread;
  m_demuxerUnread = false;
  if (!standsThere && !seekDemuxer(from))
    qWarning("The media cannot seek to %lld ms; it plays on from where it was read.",
             static_cast<long long>(m_position / 10000));
  for (auto &out : m_outputs) {
    out->discontinuity = true;
    out->ended = false;
    out->pin->deliverNewSegment(m_position, m_stop >= 0 ? m_stop : m_duration, 1.0);
  }
  m_quit = false;
  for (auto &out : m_outputs) out->queue->start();
  m_thread = std::thread([this] { streamLoop(); });
}

void CFfmpegSource::stopStreaming(bool flush) {
  if (!m_thread.joinable()) return;
  m_quit = true;
  for (auto &out : m_outputs) out->queue->cancel();
  if (flush) {
    for (auto &out : m_outputs) out->pin->deliverBeginFlush();
  }
  m_thread.join();
  for (auto &out : m_outputs) out->queue->join();
  if (flush) {
    for (auto &out : m_outputs) out->pin->deliverEndFlush();
  }
}

void CFfmpegSource::streamLoop() {
  ProcessWork::NameThisThread(kStreamingThreadName);
  bool raised = false;
  AVPacket *pkt = av_packet_alloc();
  while (pkt && !m_quit) {
    // Reading the packets of a stream that feeds a sound device is as urgent as feeding it.
    if (!raised && std::any_of(m_outputs.begin(), m_outputs.end(),
                               [](const auto &out) { return out->queue->feedsDevice(); })) {
      RunAtAudioDevicePriority(false);
      raised = true;
    }
    const int r = av_read_frame(m_fmt, pkt);
    if (r == AVERROR(EAGAIN)) continue;
    if (r < 0) break;  // the end, or damage past which nothing can be read
    const bool more = deliverPacket(pkt);
    av_packet_unref(pkt);
    if (!more) break;
  }
  av_packet_free(&pkt);
  if (!m_quit) deliverEndOfStream();
}

bool CFfmpegSource::deliverPacket(AVPacket *pkt) {
  Output *out = outputFor(pkt->stream_index);
  if (!out) return true;
  int64_t ts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
  const bool timed = ts != AV_NOPTS_VALUE;
  const int64_t start = timed ? toMediaTime(ts, pkt->stream_index) : 0;
  if (timed && m_stop >= 0 && start >= m_stop) return endAtStop(out, start);
  if (out->ended) return true;
  const int64_t stop =
      timed
          ? start + std::max<int64_t>(
                        1, av_rescale_q(pkt->duration, m_fmt->streams[pkt->stream_index]->time_base,
                                        kMediaTimeBase))
          : 0;
  ComPtr<IMediaSample> sample = CMediaSample::make(pkt->data, size_t(pkt->size), start, stop);
  if (!timed) sample->SetTime(nullptr, nullptr);
  sample->SetSyncPoint(pkt->flags & AV_PKT_FLAG_KEY);
  sample->SetDiscontinuity(out->discontinuity);
  // The encoder's padding after the last sound, which the container marks on
  // the final packets: the decoder drops it, as FFmpeg's own tools do.
  size_t sideBytes = 0;
  const uint8_t *skip = av_packet_get_side_data(pkt, AV_PKT_DATA_SKIP_SAMPLES, &sideBytes);
  if (skip && sideBytes >= 8) {
    if (auto trim = sample.as<IMediaSampleTrim>(IID_IMediaSampleTrim))
      trim->SetEndTrim(AV_RL32(skip + 4));
  }
  if (out->typeChanged) {
    sample->SetMediaType(&out->type);
    out->typeChanged = false;
  }
  out->discontinuity = false;
  return out->queue->push(std::move(sample));
}

bool CFfmpegSource::endAtStop(Output *out, int64_t start) {
  if (!out->ended) {
    out->ended = true;
    // The sound goes on past the stop, though a dropout may come before it:
    // an empty sample from the stop to this packet's time says so, and the
    // stream ends at the stop rather than where its sound stopped.
    if (out->kind == AVMEDIA_TYPE_AUDIO)
      out->queue->push(CMediaSample::make(nullptr, 0, m_stop, std::max(start, m_stop + 1)));
    out->queue->pushEndOfStream();
  }
  if (start - m_stop >= kMostLeadPastStop100ns) return false;
  return std::any_of(m_outputs.begin(), m_outputs.end(), [](const auto &o) { return !o->ended; });
}

void CFfmpegSource::deliverEndOfStream() {
  for (auto &out : m_outputs) {
    if (!out->ended) out->queue->pushEndOfStream();
  }
}

// ---- seeking ----

HRESULT CFfmpegSource::GetCapabilities(uint32_t *caps) {
  if (!caps) return E_POINTER;
  *caps = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
          AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;
  return S_OK;
}

HRESULT CFfmpegSource::CheckCapabilities(uint32_t *caps) {
  if (!caps) return E_POINTER;
  uint32_t have = 0;
  GetCapabilities(&have);
  const uint32_t wanted = *caps;
  *caps &= have;
  return *caps == wanted ? S_OK : S_FALSE;
}

HRESULT CFfmpegSource::IsFormatSupported(const GUID *format) {
  if (!format) return E_POINTER;
  return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

HRESULT CFfmpegSource::QueryPreferredFormat(GUID *format) { return GetTimeFormat(format); }

HRESULT CFfmpegSource::GetTimeFormat(GUID *format) {
  if (!format) return E_POINTER;
  *format = TIME_FORMAT_MEDIA_TIME;
  return S_OK;
}

HRESULT CFfmpegSource::IsUsingTimeFormat(const GUID *format) { return IsFormatSupported(format); }

HRESULT CFfmpegSource::SetTimeFormat(const GUID *format) {
  return IsFormatSupported(format) == S_OK ? S_OK : E_INVALIDARG;
}

HRESULT CFfmpegSource::GetDuration(int64_t *duration) {
  if (!duration) return E_POINTER;
  std::lock_guard lock(m_lock);
  *duration = m_duration;
  return m_fmt ? S_OK : E_FAIL;
}

HRESULT CFfmpegSource::GetStopPosition(int64_t *stop) {
  if (!stop) return E_POINTER;
  std::lock_guard lock(m_lock);
  *stop = m_stop >= 0 ? m_stop : m_duration;
  return S_OK;
}

HRESULT CFfmpegSource::GetCurrentPosition(int64_t *current) {
  if (!current) return E_POINTER;
  std::lock_guard lock(m_lock);
  *current = m_position;
  return S_OK;
}

HRESULT CFfmpegSource::ConvertTimeFormat(int64_t *target, const GUID *targetFormat, int64_t source,
                                         const GUID *sourceFormat) {
  if (!target) return E_POINTER;
  if ((targetFormat && !(*targetFormat == TIME_FORMAT_MEDIA_TIME)) ||
      (sourceFormat && !(*sourceFormat == TIME_FORMAT_MEDIA_TIME)))
    return E_INVALIDARG;
  *target = source;
  return S_OK;
}

HRESULT CFfmpegSource::SetPositions(int64_t *current, uint32_t currentFlags, int64_t *stop,
                                    uint32_t stopFlags) {
  std::lock_guard lock(m_lock);
  if (!m_fmt) return E_UNEXPECTED;
  const uint32_t curMode = currentFlags & AM_SEEKING_PositioningBitsMask;
  const uint32_t stopMode = stopFlags & AM_SEEKING_PositioningBitsMask;
  if ((curMode && !current) || (stopMode && !stop)) return E_POINTER;
  if (curMode == AM_SEEKING_RelativePositioning) {
    m_position += *current;
  } else if (curMode) {
    m_position = *current;
  }
  m_position = std::max<int64_t>(0, m_position);
  if (stopMode == AM_SEEKING_RelativePositioning || stopMode == AM_SEEKING_IncrementalPositioning) {
    m_stop = m_position + *stop;
  } else if (stopMode) {
    m_stop = *stop;
  }
  // A new start needs a fresh segment even without the caller's flush: the
  // decoders must drop what they hold from before the target.
  if (curMode && m_state != State_Stopped) {
    stopStreaming(true);
    startStreaming();
  }
  return S_OK;
}

HRESULT CFfmpegSource::GetPositions(int64_t *current, int64_t *stop) {
  if (current) GetCurrentPosition(current);
  if (stop) GetStopPosition(stop);
  return S_OK;
}

HRESULT CFfmpegSource::GetAvailable(int64_t *earliest, int64_t *latest) {
  if (earliest) *earliest = 0;
  if (latest) GetDuration(latest);
  return S_OK;
}

HRESULT CFfmpegSource::SetRate(double rate) { return rate == 1.0 ? S_OK : E_NOTIMPL; }

HRESULT CFfmpegSource::GetRate(double *rate) {
  if (!rate) return E_POINTER;
  *rate = 1.0;
  return S_OK;
}

HRESULT CFfmpegSource::GetPreroll(int64_t *preroll) {
  if (!preroll) return E_POINTER;
  *preroll = 0;
  return S_OK;
}

// ---- stream selection ----

HRESULT CFfmpegSource::Count(uint32_t *streams) {
  if (!streams) return E_POINTER;
  std::lock_guard lock(m_lock);
  *streams = uint32_t(m_choices.size());
  return S_OK;
}

HRESULT CFfmpegSource::Info(LONG index, AM_MEDIA_TYPE **mt, uint32_t *flags, uint32_t *lcid,
                            uint32_t *group, char16_t **name, IUnknown **object, IUnknown **unk) {
  std::lock_guard lock(m_lock);
  if (index < 0 || size_t(index) >= m_choices.size()) return S_FALSE;
  const Choice &c = m_choices[size_t(index)];
  Output *audio = audioOutput();
  if (mt) {
    const CMediaType type = CodecFormat::mediaTypeFor(m_fmt->streams[c.stream]->codecpar);
    *mt = CreateMediaType(&type);
  }
  const bool chosen = audio && audio->stream == c.stream;
  if (flags) *flags = chosen ? AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE : 0;
  if (lcid) *lcid = 0;
  if (group) *group = 1;
  if (name) *name = AllocString(c.name);
  if (object) *object = nullptr;
  if (unk) *unk = nullptr;
  return S_OK;
}

HRESULT CFfmpegSource::Enable(LONG index, uint32_t flags) {
  std::lock_guard lock(m_lock);
  if (index < 0 || size_t(index) >= m_choices.size()) return E_INVALIDARG;
  if (!(flags & AMSTREAMSELECTENABLE_ENABLE)) return E_NOTIMPL;  // an audio stream always plays
  Output *audio = audioOutput();
  const int stream = m_choices[size_t(index)].stream;
  if (!audio || audio->stream == stream) return S_OK;
  const bool streaming = m_thread.joinable();
  stopStreaming(streaming);
  m_fmt->streams[audio->stream]->discard = AVDISCARD_ALL;
  m_fmt->streams[stream]->discard = AVDISCARD_DEFAULT;
  audio->stream = stream;
  audio->type = CodecFormat::mediaTypeFor(m_fmt->streams[stream]->codecpar);
  audio->typeChanged = true;
  if (streaming) {
    m_position =
        std::max(m_position, audio->queue->lastDelivered());  // go on where the old stream was
    startStreaming();
  }
  return S_OK;
}
