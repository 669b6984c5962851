/*
 * Carries FFmpeg codec parameters between pins inside a media type. mediaTypeFor writes a Header
 * and then the extradata bytes into the format block, readParameters checks such a block and fills
 * an AVCodecParameters from it, and openDecoder opens a decoder from parameters like these. The
 * block is the raw memory of Header, so writer and reader must agree on its layout. A parameter
 * without a field in Header does not make the trip.
 */
#include "platform/filters/CodecFormat.h"

#include "platform/dshow/Uuids.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstring>
#include <vector>

namespace {
// Change this along with Header: readParameters refuses a block of another version.
constexpr uint32_t kVersion = 1;

struct Header {
  uint32_t version;
  int32_t codecType;
  int32_t codecId;
  uint32_t codecTag;
  int32_t format;
  int64_t bitRate;
  int32_t bitsPerCodedSample;
  int32_t bitsPerRawSample;
  int32_t profile;
  int32_t level;
  int32_t width;
  int32_t height;
  int32_t sarNum;
  int32_t sarDen;
  int32_t sampleRate;
  int32_t channels;
  uint64_t channelMask;
  int32_t blockAlign;
  int32_t frameSize;
  int32_t initialPadding;
  int32_t extradataSize;
};

// Looks the codec up by id in the RIFF tables and ignores par->codec_tag. Anything but video,
// subtitles included, is searched in the audio table; 0 means no tag.
uint32_t tagFor(const AVCodecParameters *par) {
  const AVCodecTag *const audio[] = {avformat_get_riff_audio_tags(), nullptr};
  const AVCodecTag *const video[] = {avformat_get_riff_video_tags(), nullptr};
  const AVCodecTag *const *tables = par->codec_type == AVMEDIA_TYPE_VIDEO ? video : audio;
  unsigned int tag = 0;
  if (av_codec_get_tag2(tables, par->codec_id, &tag)) return tag;
  return 0;
}
}  // namespace

namespace CodecFormat {

CMediaType mediaTypeFor(const AVCodecParameters *par) {
  CMediaType mt;
  switch (par->codec_type) {
    case AVMEDIA_TYPE_AUDIO:
      mt.majortype = MEDIATYPE_Audio;
      break;
    case AVMEDIA_TYPE_VIDEO:
      mt.majortype = MEDIATYPE_Video;
      break;
    case AVMEDIA_TYPE_SUBTITLE:
      mt.majortype = MEDIATYPE_Text;
      break;
    default:
      // Other kinds of stream get an empty type, for which isValid is false.
      return mt;
  }
  // This tag makes the subtype, while Header keeps the stream's own codec_tag. Without a tag, a
  // codec id of 0x100 gives 0x534E0100.
  const uint32_t tag = tagFor(par);
  // Codecs without a tag get a subtype built from their codec id, still unique.
  mt.subtype = GuidFromFourCC(tag ? tag : 0x534E0000u + uint32_t(par->codec_id));
  Header h{};
  h.version = kVersion;
  h.codecType = par->codec_type;
  h.codecId = par->codec_id;
  h.codecTag = par->codec_tag;
  h.format = par->format;
  h.bitRate = par->bit_rate;
  h.bitsPerCodedSample = par->bits_per_coded_sample;
  h.bitsPerRawSample = par->bits_per_raw_sample;
  h.profile = par->profile;
  h.level = par->level;
  h.width = par->width;
  h.height = par->height;
  h.sarNum = par->sample_aspect_ratio.num;
  h.sarDen = par->sample_aspect_ratio.den;
  h.sampleRate = par->sample_rate;
  h.channels = par->ch_layout.nb_channels;
  // The union holds a mask in native order. For other orders 0 is stored, and readParameters then
  // takes the default layout for the channel count.
  h.channelMask = par->ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? par->ch_layout.u.mask : 0;
  h.blockAlign = par->block_align;
  h.frameSize = par->frame_size;
  h.initialPadding = par->initial_padding;
  h.extradataSize = par->extradata ? par->extradata_size : 0;
  std::vector<uint8_t> block(sizeof h + size_t(h.extradataSize));
  std::memcpy(block.data(), &h, sizeof h);
  if (h.extradataSize)
    std::memcpy(block.data() + sizeof h, par->extradata, size_t(h.extradataSize));
  // sameAs compares these bytes, so two streams that differ just in bit rate have different types.
  mt.setFormat(FORMAT_SnvCodecPar, block.data(), block.size());
  return mt;
}

// par must be initialised, because its old channel layout and extradata are freed here. A block
// that fails the checks leaves par untouched; a failed extradata allocation leaves it partly
// filled.
bool readParameters(const AM_MEDIA_TYPE &mt, AVCodecParameters *par) {
  if (!(mt.formattype == FORMAT_SnvCodecPar) || !mt.pbFormat || mt.cbFormat < sizeof(Header))
    return false;
  Header h;
  std::memcpy(&h, mt.pbFormat, sizeof h);
  // The sign test comes before the unsigned cast, and the subtraction cannot wrap because cbFormat
  // is at least sizeof(Header) here. With 20 bytes after the header, an extradataSize of 21 is
  // refused.
  if (h.version != kVersion || h.extradataSize < 0 || h.channels < 0 || h.channels > 64 ||
      uint64_t(h.extradataSize) > mt.cbFormat - sizeof h)
    return false;
  par->codec_type = AVMediaType(h.codecType);
  par->codec_id = AVCodecID(h.codecId);
  par->codec_tag = h.codecTag;
  par->format = h.format;
  par->bit_rate = h.bitRate;
  par->bits_per_coded_sample = h.bitsPerCodedSample;
  par->bits_per_raw_sample = h.bitsPerRawSample;
  par->profile = h.profile;
  par->level = h.level;
  par->width = h.width;
  par->height = h.height;
  par->sample_aspect_ratio = AVRational{h.sarNum, h.sarDen};
  par->sample_rate = h.sampleRate;
  av_channel_layout_uninit(&par->ch_layout);
  // The mask is used when its bit count equals the channels: 0x3F fits 6, while 0x3 with 6
  // channels falls back to the default layout. With 0 channels the layout stays empty.
  if (h.channelMask && av_popcount64(h.channelMask) == h.channels) {
    av_channel_layout_from_mask(&par->ch_layout, h.channelMask);
  } else if (h.channels > 0) {
    av_channel_layout_default(&par->ch_layout, h.channels);
  }
  par->block_align = h.blockAlign;
  par->frame_size = h.frameSize;
  par->initial_padding = h.initialPadding;
  av_freep(&par->extradata);
  par->extradata_size = 0;
  if (h.extradataSize > 0) {
    // FFmpeg's readers may run past the end of the extradata, so zeroed padding follows it;
    // extradata_size does not count the padding.
    par->extradata =
        static_cast<uint8_t *>(av_mallocz(size_t(h.extradataSize) + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!par->extradata) return false;
    std::memcpy(par->extradata, mt.pbFormat + sizeof(Header), size_t(h.extradataSize));
    par->extradata_size = h.extradataSize;
  }
  return true;
}

AVCodecContext *openDecoder(const AVCodecParameters *par, int threadCount) {
  // codec is null when FFmpeg has no decoder for the id; avcodec_open2 then fails and the result
  // is nullptr.
  const AVCodec *codec = avcodec_find_decoder(par->codec_id);
  AVCodecContext *ctx = avcodec_alloc_context3(codec);
  if (!ctx || avcodec_parameters_to_context(ctx, par) < 0) {
    avcodec_free_context(&ctx);
    return nullptr;
  }
  // Packet times are in 100 ns units, like REFERENCE_TIME. This and the thread count must be set
  // before the decoder is opened.
  ctx->pkt_timebase = AVRational{1, 10000000};
  if (threadCount > 0) ctx->thread_count = threadCount;
  // avcodec_free_context also nulls ctx, so a failed open returns nullptr. A context that is
  // returned belongs to the caller.
  if (avcodec_open2(ctx, codec, nullptr) < 0) avcodec_free_context(&ctx);
  return ctx;
}

}  // namespace CodecFormat
