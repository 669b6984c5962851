#include "support/FfmpegPeer.h"

#include <QFile>

#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace FfmpegPeer {

namespace {

// The file's first audio stream, opened for decoding as the command-line tools open it.
class Input {
 public:
  explicit Input(const QString &path) {
    if (avformat_open_input(&m_format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
      return;
    if (avformat_find_stream_info(m_format, nullptr) < 0) return;
    for (unsigned i = 0; i < m_format->nb_streams && m_stream < 0; ++i)
      if (m_format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) m_stream = int(i);
    if (m_stream < 0) return;
    const AVCodecParameters *parameters = m_format->streams[m_stream]->codecpar;
    const AVCodec *codec = avcodec_find_decoder(parameters->codec_id);
    m_codec = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!m_codec || avcodec_parameters_to_context(m_codec, parameters) < 0) return;
    m_codec->pkt_timebase = m_format->streams[m_stream]->time_base;
    m_open = avcodec_open2(m_codec, codec, nullptr) >= 0;
  }
  ~Input() {
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
  }
  Input(const Input &) = delete;
  Input &operator=(const Input &) = delete;

  bool open() const { return m_open; }
  const AVFormatContext &format() const { return *m_format; }
  const AVCodecParameters &parameters() const { return *m_format->streams[m_stream]->codecpar; }

  // Reads the stream to its end: each of its packets, then each frame decoded,
  // the decoder drained at the end. As the tools do, a read error ends the
  // stream and a damaged packet is passed over, unless more than two in three
  // fail (ffmpeg's most errors). False then, or when onFrame says so.
  bool run(const std::function<void(const AVPacket &)> &onPacket,
           const std::function<bool(const AVFrame &)> &onFrame) {
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    bool taken = packet && frame;
    qint64 decoded = 0, failed = 0;
    while (taken && av_read_frame(m_format, packet) >= 0) {
      if (packet->stream_index == m_stream) {
        onPacket(*packet);
        (decodes(packet, frame, onFrame, taken) ? decoded : failed) += 1;
      }
      av_packet_unref(packet);
    }
    if (taken) decodes(nullptr, frame, onFrame, taken);
    av_frame_free(&frame);
    av_packet_free(&packet);
    return taken && failed * 3 <= (decoded + failed) * 2;
  }

 private:
  // Sends a packet (null: the end) and hands on the frames it gave; false when
  // the decoder refused it. taken goes false when onFrame refuses a frame.
  bool decodes(const AVPacket *packet, AVFrame *frame,
               const std::function<bool(const AVFrame &)> &onFrame, bool &taken) {
    if (avcodec_send_packet(m_codec, packet) < 0) return false;
    for (;;) {
      const int got = avcodec_receive_frame(m_codec, frame);
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) return false;
      taken = onFrame(*frame);
      av_frame_unref(frame);
      if (!taken) return true;
    }
  }

  AVFormatContext *m_format = nullptr;
  AVCodecContext *m_codec = nullptr;
  int m_stream = -1;
  bool m_open = false;
};

// The conversion to interleaved 16-bit samples at a rate and channel count,
// set up from the first frame (again should the stream change its shape).
class Converter {
 public:
  Converter(int rate, int channels) : m_rate(rate) {
    av_channel_layout_default(&m_layout, channels);
  }
  ~Converter() {
    swr_free(&m_swr);
    av_channel_layout_uninit(&m_layout);
    av_channel_layout_uninit(&m_inLayout);
  }
  Converter(const Converter &) = delete;
  Converter &operator=(const Converter &) = delete;

  bool add(const AVFrame &frame, QByteArray &out) {
    if (!m_swr || frame.format != m_inFormat || frame.sample_rate != m_inRate ||
        av_channel_layout_compare(&frame.ch_layout, &m_inLayout) != 0) {
      if (m_swr && !flush(out)) return false;
      if (!setUp(frame)) return false;
    }
    return convert(const_cast<const uint8_t **>(frame.extended_data), frame.nb_samples, out);
  }
  // What the resampler still holds.
  bool flush(QByteArray &out) { return !m_swr || convert(nullptr, 0, out); }

 private:
  bool setUp(const AVFrame &frame) {
    swr_free(&m_swr);
    av_channel_layout_uninit(&m_inLayout);
    m_inFormat = frame.format;
    m_inRate = frame.sample_rate;
    AVChannelLayout in{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&in, frame.ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &frame.ch_layout) < 0)
      return false;
    av_channel_layout_copy(&m_inLayout, &frame.ch_layout);
    const bool made =
        swr_alloc_set_opts2(&m_swr, &m_layout, AV_SAMPLE_FMT_S16, m_rate, &in,
                            AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr) >= 0 &&
        swr_init(m_swr) >= 0;
    av_channel_layout_uninit(&in);
    return made;
  }

  bool convert(const uint8_t **in, int samples, QByteArray &out) {
    const qsizetype frameBytes = qsizetype(m_layout.nb_channels) * 2;
    for (;;) {
      const int room = swr_get_out_samples(m_swr, samples);
      if (room <= 0) return true;
      const qsizetype at = out.size();
      out.resize(at + room * frameBytes);
      uint8_t *to = reinterpret_cast<uint8_t *>(out.data() + at);
      const int made = swr_convert(m_swr, &to, room, in, samples);
      if (made < 0) return false;
      out.resize(at + made * frameBytes);
      // Input is taken whole; a drain goes on until nothing comes out.
      if (in || made == 0) return true;
    }
  }

  int m_rate;
  AVChannelLayout m_layout{};
  SwrContext *m_swr = nullptr;
  int m_inFormat = -1;
  int m_inRate = 0;
  AVChannelLayout m_inLayout{};
};

// Reads the file once, into reading, each frame decoded also going to onFrame.
bool readInto(const QString &path, Reading &reading,
              const std::function<bool(const AVFrame &)> &onFrame) {
  Input input(path);
  if (!input.open()) return false;
  reading.durationSeconds = double(input.format().duration) / AV_TIME_BASE;
  reading.sampleRate = input.parameters().sample_rate;
  reading.channels = input.parameters().ch_layout.nb_channels;
  const bool whole =
      input.run([&](const AVPacket &packet) { reading.packetPositions.append(packet.pos); },
                [&](const AVFrame &frame) {
                  reading.decodedSamples += frame.nb_samples;
                  return onFrame(frame);
                });
  reading.ok = reading.sampleRate > 0;
  return whole;
}

}  // namespace

Reading read(const QString &path) {
  Reading reading;
  readInto(path, reading, [](const AVFrame &) { return true; });
  return reading;
}

QByteArray decode(const QString &path, int rate, int channels, Reading *reading) {
  Reading own;
  Converter converter(rate, channels);
  QByteArray out;
  const bool whole = readInto(path, reading ? *reading : own,
                              [&](const AVFrame &frame) { return converter.add(frame, out); }) &&
                     converter.flush(out);
  return whole ? out : QByteArray();
}

}  // namespace FfmpegPeer
