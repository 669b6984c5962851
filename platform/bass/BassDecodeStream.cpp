#include "platform/bass/BassDecodeStream.h"

#include "platform/bass/BassByteSource.h"
#include "platform/filters/MediaHeaderCheck.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

constexpr int kIoBufferSize = 32768;
// Frames decoded ahead of a seek target: an MP3 frame may take up to 511 bytes
// of its main data from earlier frames (the bit reservoir), and its sound
// overlaps the frame's before it. At the lowest bit rates a frame holds a
// dozen bytes of main data, so the reservoir reaches back over some forty
// frames: the frames ahead also span this many bytes of the file.
constexpr qint64 kPrerollPackets = 10;
constexpr qint64 kPrerollBytes = 4096;
constexpr int kMaxChannels = 16;

int readBytes(void *opaque, uint8_t *buffer, int size) {
  const qint64 got =
      static_cast<BassByteSource *>(opaque)->read(reinterpret_cast<char *>(buffer), size);
  return got > 0 ? int(got) : AVERROR_EOF;
}

int64_t seekBytes(void *opaque, int64_t offset, int whence) {
  auto *source = static_cast<BassByteSource *>(opaque);
  whence &= ~AVSEEK_FORCE;
  qint64 target = -1;
  switch (whence) {
    case AVSEEK_SIZE:
      return source->size();
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = source->pos() + offset;
      break;
    case SEEK_END: {
      const qint64 size = source->size();
      if (size < 0) return -1;
      target = size + offset;
      break;
    }
    default:
      return -1;
  }
  return source->seek(target) ? target : -1;
}

void quietLibraries() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

}  // namespace

BassDecodeStream::BassDecodeStream(int rate, int channels, quint32 flags)
    : BassChannel(rate, channels, flags) {}

BassDecodeStream::~BassDecodeStream() {
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  swr_free(&resampler_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
  if (io_) av_freep(&io_->buffer);
  avio_context_free(&io_);
}

std::unique_ptr<BassDecodeStream> BassDecodeStream::open(std::unique_ptr<BassByteSource> source,
                                                         quint32 flags) {
  if (!source) return nullptr;
  quietLibraries();
  std::unique_ptr<BassDecodeStream> stream(new BassDecodeStream(0, 0, flags));
  if (!stream->openInput(std::move(source)) || !stream->openDecoder() || !stream->prescan() ||
      !stream->seekFrames(0))
    return nullptr;
  return stream;
}

bool BassDecodeStream::openInput(std::unique_ptr<BassByteSource> source) {
  source_ = std::move(source);
  auto *buffer = static_cast<unsigned char *>(av_malloc(kIoBufferSize));
  if (!buffer) return false;
  io_ = avio_alloc_context(buffer, kIoBufferSize, 0, source_.get(), readBytes, nullptr, seekBytes);
  if (!io_) {
    av_free(buffer);
    return false;
  }
  if (!MediaHeaderClaimsFit(io_)) return false;
  format_ = avformat_alloc_context();
  if (!format_) return false;
  format_->pb = io_;
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  // We seek by byte through our own packet index, so the demuxer's timestamp
  // index is of no use, and it costs: once the scan has filled it (thinned to
  // every other entry whenever it outgrows its memory), decoding from the
  // start inserts each packet into its middle, moving the rest of it along.
  format_->max_index_size = 0;
  if (avformat_open_input(&format_, nullptr, nullptr, nullptr) < 0) return false;  // frees format_
  for (unsigned i = 0; i < format_->nb_streams && streamIndex_ < 0; ++i)
    if (format_->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) streamIndex_ = int(i);
  if (streamIndex_ < 0) return false;
  const AVCodecParameters *par = format_->streams[streamIndex_]->codecpar;
  if ((par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0) &&
      avformat_find_stream_info(format_, nullptr) < 0)
    return false;
  for (unsigned i = 0; i < format_->nb_streams; ++i)
    if (int(i) != streamIndex_) format_->streams[i]->discard = AVDISCARD_ALL;
  return true;
}

bool BassDecodeStream::openDecoder() {
  const AVStream *stream = format_->streams[streamIndex_];
  const AVCodec *decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!decoder) return false;
  codec_ = avcodec_alloc_context3(decoder);
  if (!codec_ || avcodec_parameters_to_context(codec_, stream->codecpar) < 0) return false;
  // We cut encoder delay and padding ourselves, from the index, so that a
  // stream decoded from a seek point lines up with one decoded from the start.
  codec_->flags2 |= AV_CODEC_FLAG2_SKIP_MANUAL;
  codec_->pkt_timebase = stream->time_base;
  if (avcodec_open2(codec_, decoder, nullptr) < 0) return false;
  const int channels = codec_->ch_layout.nb_channels;
  if (codec_->sample_rate <= 0 || channels <= 0 || channels > kMaxChannels) return false;
  setFormat(codec_->sample_rate, channels);
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  return packet_ && frame_;
}

bool BassDecodeStream::prescan() {
  BassIndexCache::Key key;
  const bool keyed = BassIndexCache::KeyOf(source_->path(), rate(), channels(), &key);
  BassIndexCache::Index index;
  if (!keyed || !BassIndexCache::Load(key, &index)) {
    if (!scanPackets(&index)) return false;
    if (keyed) BassIndexCache::Save(key, index);
  }
  packets_ = std::move(index.packets);
  startSkip_ = index.startSkip;
  lengthFrames_ = std::max<qint64>(0, index.samples - startSkip_ - index.endPadding);
  dataOffset_ = packets_.front().pos;
  return true;
}

bool BassDecodeStream::scanPackets(BassIndexCache::Index *index) {
  const AVRational timeBase = format_->streams[streamIndex_]->time_base;
  const AVRational sampleBase{1, rate()};
  qint64 elapsed = 0;  // in the stream's time base
  while (av_read_frame(format_, packet_) >= 0) {
    if (packet_->stream_index == streamIndex_ && packet_->duration > 0) {
      if (packet_->pos < 0) {
        av_packet_unref(packet_);
        return false;
      }
      index->packets.push_back(
          {packet_->pos, av_rescale_q(elapsed, timeBase, sampleBase), packet_->size});
      elapsed += packet_->duration;
      size_t size = 0;
      const uint8_t *skip = av_packet_get_side_data(packet_, AV_PKT_DATA_SKIP_SAMPLES, &size);
      if (skip && size >= 8) {
        index->startSkip += AV_RL32(skip);
        index->endPadding += AV_RL32(skip + 4);
      }
    }
    av_packet_unref(packet_);
  }
  if (index->packets.empty()) return false;
  index->samples = av_rescale_q(elapsed, timeBase, sampleBase);
  dropUndecodableTail(index->packets, index->samples);
  return true;
}

// A last frame that the end of the file cut short is refused by the decoder
// (ffmpeg's too), so it would only stretch the length with nothing to play:
// the packets at the end that yield no frame are not counted.
void BassDecodeStream::dropUndecodableTail(std::vector<Packet> &packets, qint64 &samples) {
  const size_t from = packets.size() > size_t(kPrerollPackets) + 1
                          ? packets.size() - size_t(kPrerollPackets) - 1
                          : 0;
  if (av_seek_frame(format_, -1, packets[from].pos, AVSEEK_FLAG_BYTE) < 0) return;
  avcodec_flush_buffers(codec_);
  qint64 lastDecoded = -1;  // file offset of the last packet that gave a frame
  const auto drain = [&] {
    while (avcodec_receive_frame(codec_, frame_) == 0) {
      lastDecoded = std::max<qint64>(lastDecoded, frame_->pkt_pos);
      av_frame_unref(frame_);
    }
  };
  while (av_read_frame(format_, packet_) >= 0) {
    if (packet_->stream_index == streamIndex_ && avcodec_send_packet(codec_, packet_) >= 0) drain();
    av_packet_unref(packet_);
  }
  avcodec_send_packet(codec_, nullptr);
  drain();
  // A decoder that doesn't tell where its frames came from proves nothing.
  if (lastDecoded < 0) return;
  while (packets.size() > 1 && packets.back().pos > lastDecoded) {
    samples = packets.back().firstSample;
    packets.pop_back();
  }
}

bool BassDecodeStream::seekFrames(qint64 frame) {
  if (frame < 0 || frame > lengthFrames_) return false;
  const qint64 target = packetAtSample(frame + startSkip_);
  qint64 first = std::max<qint64>(0, target - kPrerollPackets);
  while (first > 0 && packets_[size_t(target)].pos - packets_[size_t(first)].pos < kPrerollBytes)
    --first;
  const Packet &from = packets_[size_t(first)];
  if (av_seek_frame(format_, -1, from.pos, AVSEEK_FLAG_BYTE) < 0) return false;
  avcodec_flush_buffers(codec_);
  // What a resampler still holds of the sound before the seek is not the sound after it.
  swr_free(&resampler_);
  fifo_.clear();
  fifoRead_ = 0;
  nextFrame_ = frame;
  decodeSample_ = from.firstSample;
  flushing_ = false;
  finished_ = false;
  rearmEnd();
  return true;
}

bool BassDecodeStream::seeksExactly() const {
  const AVCodecID id = codec_->codec_id;
  return id == AV_CODEC_ID_MP3 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP1;
}

qint64 BassDecodeStream::filePosition(quint32 mode) const {
  if (mode == BASS_FILEPOS_START) return dataOffset_;
  if (mode != BASS_FILEPOS_CURRENT) return -1;
  if (nextFrame_ >= lengthFrames_) {
    const Packet &last = packets_.back();
    return last.pos + last.size - dataOffset_;
  }
  return packets_[size_t(packetAtSample(nextFrame_ + startSkip_))].pos - dataOffset_;
}

qint64 BassDecodeStream::read(qint16 *out, qint64 frames) {
  frames = std::min(frames, lengthFrames_ - nextFrame_);
  if (frames <= 0) return 0;
  const qint64 channels = this->channels();
  auto buffered = [&] { return qint64(fifo_.size() - fifoRead_) / channels; };
  while (buffered() < frames && decodeMore()) {
  }
  const qint64 got = std::min(frames, buffered());
  if (got <= 0) return 0;  // a damaged file can end before its declared length
  std::memcpy(out, fifo_.data() + fifoRead_, size_t(got * channels) * sizeof(qint16));
  fifoRead_ += size_t(got * channels);
  nextFrame_ += got;
  if (fifoRead_ == fifo_.size()) {
    fifo_.clear();
    fifoRead_ = 0;
  } else if (fifoRead_ * 2 >= fifo_.size()) {
    // Reads and decoded frames rarely line up, so the buffer seldom runs
    // empty: drop what was read, or it grows to the whole decoded file.
    fifo_.erase(fifo_.begin(), fifo_.begin() + qint64(fifoRead_));
    fifoRead_ = 0;
  }
  return got;
}

bool BassDecodeStream::decodeMore() {
  while (!finished_) {
    const int received = avcodec_receive_frame(codec_, frame_);
    if (received == 0) {
      takeFrame();
      av_frame_unref(frame_);
      return true;
    }
    if (received != AVERROR(EAGAIN) || flushing_) {
      finished_ = true;
      break;
    }
    if (av_read_frame(format_, packet_) < 0) {
      flushing_ = true;
      avcodec_send_packet(codec_, nullptr);
      continue;
    }
    // A damaged packet is dropped; the next frame re-anchors on the index.
    if (packet_->stream_index == streamIndex_) avcodec_send_packet(codec_, packet_);
    av_packet_unref(packet_);
  }
  return false;
}

void BassDecodeStream::takeFrame() {
  qint64 first = decodeSample_;
  if (frame_->pkt_pos >= 0) {
    const qint64 index = packetAtPos(frame_->pkt_pos);
    if (index >= 0) first = packets_[size_t(index)].firstSample;
  }
  const int samples = frame_->nb_samples;
  // The index counts the stream's samples, at its rate.
  const int frameRate = frame_->sample_rate > 0 ? frame_->sample_rate : rate();
  decodeSample_ = first + av_rescale(samples, rate(), frameRate);
  if (samples <= 0) return;
  // A file joined from recordings may change its channels or rate where one
  // ends: every frame is brought to the stream's format, so none goes unheard.
  if (resampler_ && !resamplerInput_.Matches(*frame_)) swr_free(&resampler_);
  if (!resampler_) {
    AVChannelLayout layout{};
    if (frame_->ch_layout.nb_channels == channels())
      av_channel_layout_copy(&layout, &frame_->ch_layout);
    else
      av_channel_layout_default(&layout, channels());
    const int made =
        swr_alloc_set_opts2(&resampler_, &layout, AV_SAMPLE_FMT_S16, rate(), &frame_->ch_layout,
                            AVSampleFormat(frame_->format), frameRate, 0, nullptr);
    av_channel_layout_uninit(&layout);
    if (made < 0 || swr_init(resampler_) < 0) {
      swr_free(&resampler_);
      return;
    }
    resamplerInput_.Remember(*frame_);
  }
  const int room = swr_get_out_samples(resampler_, samples);
  if (room <= 0) return;
  convert_.resize(size_t(room) * size_t(channels()));
  auto *out = reinterpret_cast<uint8_t *>(convert_.data());
  const int got = swr_convert(resampler_, &out, room,
                              const_cast<const uint8_t **>(frame_->extended_data), samples);
  if (got > 0) appendSamples(convert_.data(), first - startSkip_, got);
}

void BassDecodeStream::appendSamples(const qint16 *samples, qint64 firstFrame, qint64 frames) {
  const qint64 channels = this->channels();
  const qint64 end = nextFrame_ + qint64(fifo_.size() - fifoRead_) / channels;
  const qint64 from = std::max(firstFrame, end);
  const qint64 to = std::min(firstFrame + frames, lengthFrames_);
  if (to <= from) return;
  // A packet the decoder refused leaves a hole: silence keeps the timeline.
  if (from > end) fifo_.insert(fifo_.end(), size_t((from - end) * channels), 0);
  fifo_.insert(fifo_.end(), samples + (from - firstFrame) * channels,
               samples + (to - firstFrame) * channels);
}

qint64 BassDecodeStream::packetAtSample(qint64 sample) const {
  const auto it = std::upper_bound(packets_.begin(), packets_.end(), sample,
                                   [](qint64 s, const Packet &p) { return s < p.firstSample; });
  return std::max<qint64>(0, (it - packets_.begin()) - 1);
}

qint64 BassDecodeStream::packetAtPos(qint64 pos) const {
  const auto it = std::lower_bound(packets_.begin(), packets_.end(), pos,
                                   [](const Packet &p, qint64 v) { return p.pos < v; });
  return it != packets_.end() && it->pos == pos ? it - packets_.begin() : -1;
}
