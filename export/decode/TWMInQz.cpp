/*
 * Decodes a whole audio source to 16-bit PCM in memory with FFmpeg, then serves it in pieces.
 * OpenFile takes the assigned stream, or else the named file, and decodeWhole pulls it through the
 * device callbacks, the demuxer, the decoder and PcmCollector into pcm_. GetData copies from
 * there, starting at readPos_. openCount_, guarded by openLock_, counts the openings: only the
 * first one decodes, while CloseReader ends them all together and frees the PCM.
 */
#include "export/decode/TWMInQz.h"

#include "platform/filters/MediaHeaderCheck.h"
#include "platform/filters/SwrInputShape.h"

#include <QIODevice>
#include <QMutexLocker>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

constexpr int kIoBufferBytes = 32 * 1024;
constexpr int kMaxOutChannels = 2;
constexpr int kBytesPerSample = 2;
constexpr qint64 k100nsPerSecond = 10000000;

// libavformat reads the caller's device through these; a failed read is
// remembered so the decoding can tell it from the end of the data.
struct DeviceIo {
  QIODevice *device;
  bool readFailed = false;
};

int readDevice(void *opaque, uint8_t *buffer, int size) {
  auto *io = static_cast<DeviceIo *>(opaque);
  const qint64 got = io->device->read(reinterpret_cast<char *>(buffer), size);
  if (got < 0) {
    io->readFailed = true;
    return AVERROR(EIO);
  }
  // libavformat expects AVERROR_EOF at the end of the data, not a count of 0.
  return got == 0 ? AVERROR_EOF : int(got);
}

int64_t seekDevice(void *opaque, int64_t offset, int whence) {
  auto *io = static_cast<DeviceIo *>(opaque);
  // AVSEEK_SIZE asks for the total size and must not move the position.
  if (whence & AVSEEK_SIZE) return io->device->size();
  qint64 target = offset;
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_CUR:
      target += io->device->pos();
      break;
    case SEEK_END:
      target += io->device->size();
      break;
    default:
      break;
  }
  return io->device->seek(target) ? target : -1;
}

struct FormatCloser {
  void operator()(AVFormatContext *fmt) const { avformat_close_input(&fmt); }
};
struct IoCloser {
  void operator()(AVIOContext *io) const {
    // libavformat may have replaced the buffer it was given, so the context's current one is
    // freed, and before the context, which does not free it itself.
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }
};
struct CodecCloser {
  void operator()(AVCodecContext *ctx) const { avcodec_free_context(&ctx); }
};
struct SwrCloser {
  void operator()(SwrContext *swr) const { swr_free(&swr); }
};
struct FrameCloser {
  void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
struct PacketCloser {
  void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};

QString tag(AVDictionary *metadata, const char *key) {
  // The flag matches a key by its beginning, so "comment" also finds a key that only starts with
  // it. A missing tag gives a null string.
  const AVDictionaryEntry *entry = av_dict_get(metadata, key, nullptr, AV_DICT_IGNORE_SUFFIX);
  return entry ? QString::fromUtf8(entry->value) : QString();
}

// Turns each decoded frame into 16-bit interleaved PCM appended to out.
class PcmCollector {
 public:
  PcmCollector(QByteArray *out, int channels, int rate) : out_(out), channels_(channels) {
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    layout_ = layout;
    rate_ = rate;
  }
  ~PcmCollector() { av_channel_layout_uninit(&layout_); }

  void add(const AVFrame *frame) {
    if (frame->nb_samples <= 0) return;
    // The source can change its format midway. The old resampler is drained first, so the samples
    // it still holds land before the new ones; output rate and channels stay the same, which keeps
    // pcm_ uniform.
    if (swr_ && !swrInput_.Matches(*frame)) {
      finish();
      swr_.reset();
    }
    if (!swr_) {
      SwrContext *made = nullptr;
      // FFmpeg 5.1 takes the layouts as non-const pointers; it only reads them.
      auto *inLayout = const_cast<AVChannelLayout *>(&frame->ch_layout);
      if (swr_alloc_set_opts2(&made, &layout_, AV_SAMPLE_FMT_S16, rate_, inLayout,
                              AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
          swr_init(made) < 0) {
        swr_free(&made);
        return;
      }
      swr_.reset(made);
      swrInput_.Remember(*frame);
    }
    convert(const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
  }
  void finish() {
    if (swr_) convert(nullptr, 0);
  }

 private:
  void convert(const uint8_t **input, int samples) {
    // The capacity is an upper bound: out_ grows to it and is then cut to what was really made.
    // With stereo and room for 1200 samples it grows by 4800 bytes; if 1152 come out, 4608 stay. A
    // failed conversion counts as 0 and adds nothing.
    const int capacity = swr_get_out_samples(swr_.get(), samples);
    if (capacity <= 0) return;
    const qsizetype before = out_->size();
    out_->resize(before + qsizetype(capacity) * channels_ * kBytesPerSample);
    uint8_t *dest[] = {reinterpret_cast<uint8_t *>(out_->data() + before)};
    const int made = swr_convert(swr_.get(), dest, capacity, input, samples);
    out_->resize(before + qsizetype(std::max(made, 0)) * channels_ * kBytesPerSample);
  }

  QByteArray *out_;
  int channels_;
  int rate_ = 0;
  AVChannelLayout layout_{};
  std::unique_ptr<SwrContext, SwrCloser> swr_;
  SwrInputShape swrInput_;  // what swr_ was set up for
};

}  // namespace

TWMInQz::TWMInQz() = default;

TWMInQz::~TWMInQz() { CloseReader(); }

void TWMInQz::SetStream(QIODevice *stream) { stream_ = stream; }

void TWMInQz::SetFileName(const QString &fileName) { fileName_ = fileName; }

void TWMInQz::clearFormat() {
  pcm_.clear();
  readPos_ = 0;
  length100ns_ = 0;
  durationHundredths_ = 0;
  channels_ = 0;
  sampleRate_ = 0;
  totalSamples_ = 0;
  pcmSize_ = 0;
  seekable_ = false;
  valid_ = false;
  tags_ = TWMInTags();
}

bool TWMInQz::OpenFile() {
  QMutexLocker lock(&openLock_);
  if (openCount_ > 0) {
    ++openCount_;
    return true;
  }
  // The last error and format stay readable after CloseReader; they are reset here, at the next
  // opening that decodes.
  error_.clear();
  clearFormat();
  QIODevice *source = stream_;
  if (!source) {
    if (fileName_.isEmpty()) {
      error_ = QStringLiteral("File name is not assigned");
      return false;
    }
    file_.setFileName(fileName_);
    if (!file_.open(QIODevice::ReadOnly)) {
      error_ = QStringLiteral("can not open ") + fileName_;
      return false;
    }
    source = &file_;
  }
  decodeWhole(*source);
  ++openCount_;
  return true;
}

bool TWMInQz::decodeWhole(QIODevice &source) {
  // Damaged input is reported by what the decoding yields, not by FFmpeg's log.
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
  DeviceIo io{&source};
  unsigned char *buffer = static_cast<unsigned char *>(av_malloc(kIoBufferBytes));
  std::unique_ptr<AVIOContext, IoCloser> avio(
      avio_alloc_context(buffer, kIoBufferBytes, 0, &io, readDevice, nullptr, seekDevice));
  if (!avio) {
    av_free(buffer);
    return false;
  }
  if (!MediaHeaderClaimsFit(avio.get())) return false;
  AVFormatContext *opened = avformat_alloc_context();
  if (!opened) return false;
  opened->pb = avio.get();
  // With custom I/O, closing the format leaves pb to its owner. fmt is declared after avio and so
  // is destroyed before it, while its pb is still valid.
  opened->flags |= AVFMT_FLAG_CUSTOM_IO;
  const AVInputFormat *hint = formatHint_ ? av_find_input_format(formatHint_) : nullptr;
  if (avformat_open_input(&opened, nullptr, hint, nullptr) < 0) return false;  // frees it
  std::unique_ptr<AVFormatContext, FormatCloser> fmt(opened);
  // Stream probing reads ahead and costs time, so it runs only when the header did not yield a
  // stream with a rate and channels. The stream is chosen again afterwards, since probing can
  // change the answer.
  const int index = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (index < 0 || fmt->streams[index]->codecpar->sample_rate <= 0 ||
      fmt->streams[index]->codecpar->ch_layout.nb_channels <= 0) {
    if (avformat_find_stream_info(fmt.get(), nullptr) < 0) return false;
  }
  const int stream = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0) return false;
  const AVCodecParameters *par = fmt->streams[stream]->codecpar;
  const AVCodec *codec = avcodec_find_decoder(par->codec_id);
  std::unique_ptr<AVCodecContext, CodecCloser> ctx(avcodec_alloc_context3(codec));
  if (!codec || !ctx || avcodec_parameters_to_context(ctx.get(), par) < 0 ||
      avcodec_open2(ctx.get(), codec, nullptr) < 0 || ctx->sample_rate <= 0 ||
      ctx->ch_layout.nb_channels <= 0)
    return false;

  const int channels = std::min(kMaxOutChannels, ctx->ch_layout.nb_channels);
  const int rate = ctx->sample_rate;
  PcmCollector collector(&pcm_, channels, rate);
  std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
  if (!packet || !frame) return false;
  // One packet may yield several frames or none, so frames are taken until the decoder has no more
  // to give.
  const auto receiveAll = [&] {
    while (avcodec_receive_frame(ctx.get(), frame.get()) == 0) {
      collector.add(frame.get());
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(fmt.get(), packet.get()) >= 0) {
    // A packet the decoder refuses is skipped, so one damaged spot does not end the decoding.
    if (packet->stream_index == stream && avcodec_send_packet(ctx.get(), packet.get()) >= 0)
      receiveAll();
    av_packet_unref(packet.get());
  }
  // Only the text is kept here: what was decoded before the read error stays in pcm_ and is
  // described below as usual.
  if (io.readFailed) error_ = QStringLiteral("Read error: ") + source.errorString();
  // The null packet makes the decoder release the frames it holds back. The resampler is drained
  // after that, because those last frames still pass through it.
  avcodec_send_packet(ctx.get(), nullptr);
  receiveAll();
  collector.finish();

  channels_ = quint16(channels);
  sampleRate_ = quint32(rate);
  bitsPerSample_ = 16;
  const qint64 samples = pcm_.size() / (channels * kBytesPerSample);
  // Rounded up, so length x rate gives the sample count back exactly.
  length100ns_ = (samples * k100nsPerSecond + rate - 1) / rate;
  // Rounds to the nearest hundredth, which moves the announced size off the decoded one. For
  // example, 100000 stereo samples at 44100 Hz last 22675737 units, or 227 hundredths; that gives
  // 100107 samples and a pcmSize_ of 400428, while pcm_ holds 400000 bytes.
  durationHundredths_ = qint32((length100ns_ + 50000) / 100000);
  totalSamples_ = qint64(durationHundredths_) * rate / 100;
  pcmSize_ = totalSamples_ * channels * bitsPerSample_ / 8;
  seekable_ = true;
  valid_ = true;
  tags_.Artist = tag(fmt->metadata, "artist");
  tags_.Title = tag(fmt->metadata, "title");
  tags_.Album = tag(fmt->metadata, "album");
  tags_.Genre = tag(fmt->metadata, "genre");
  tags_.Track = tag(fmt->metadata, "track");
  tags_.Year = tag(fmt->metadata, "date");
  tags_.Comment = tag(fmt->metadata, "comment");
  return true;
}

// One call ends the reading however often the source was opened. The caller's stream is touched
// here, also from the destructor, so it must outlive an open reader. When nothing is open, the
// stream is not rewound.
void TWMInQz::CloseReader() {
  QMutexLocker lock(&openLock_);
  if (openCount_ == 0) return;
  openCount_ = 0;
  pcm_.clear();
  readPos_ = 0;
  if (file_.isOpen()) file_.close();
  if (stream_) stream_->seek(0);
}

// On a source that is already open this only counts one more opening, so reading restarts at the
// beginning without decoding again.
bool TWMInQz::Init() {
  readPos_ = 0;
  return OpenFile();
}

qint64 TWMInQz::GetData(char *buffer, qint64 size) {
  if (openCount_ == 0) return 0;
  // Two limits apply. When rounding made the announced size smaller, the tail of pcm_ is held
  // back; when it made it larger, reading ends with pcm_, and the remainder is the writer's to
  // pad.
  const qint64 allowed = std::min(size, pcmSize_ - readPos_);
  const qint64 available = std::min<qint64>(allowed, pcm_.size() - readPos_);
  if (available <= 0) return 0;
  std::copy_n(pcm_.constData() + readPos_, available, buffer);
  readPos_ += available;
  return available;
}

// The PCM is freed here, so the next Init decodes the source afresh.
void TWMInQz::Flush() { CloseReader(); }

qint64 TWMInQz::GetPcmSize() {
  const bool wasOpen = IsOpen();
  if (!OpenFile()) return 0;
  // Uses the unrounded length, so it can differ from Size(): the 100000 stereo samples above give
  // 400000 here, not 400428.
  const qint64 size =
      length100ns_ * sampleRate_ * channels_ * (bitsPerSample_ / 8) / k100nsPerSecond;
  // Takes back only the opening made above, so a reader in use keeps its PCM and position. The
  // lock is confined to this branch because CloseReader takes the same non-recursive mutex.
  if (wasOpen) {
    QMutexLocker lock(&openLock_);
    --openCount_;
  } else {
    CloseReader();
  }
  return size;
}
