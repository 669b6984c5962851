#include "export/convert/PcmResampler.h"

#include <algorithm>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

void PcmResampler::SwrFree::operator()(SwrContext *swr) const { swr_free(&swr); }

PcmResampler::PcmResampler() = default;

PcmResampler::~PcmResampler() = default;

void PcmResampler::Reset() {
  swr_.reset();
  split_.clear();
}

bool PcmResampler::Setup(int channels, int bits, int inputRate, int outputRate) {
  Reset();
  if (channels <= 0 || inputRate <= 0 || outputRate <= 0 || (bits != 8 && bits != 16)) return false;
  const AVSampleFormat format = bits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16;
  AVChannelLayout layout;
  av_channel_layout_default(&layout, channels);
  SwrContext *made = nullptr;
  const bool ok = swr_alloc_set_opts2(&made, &layout, format, outputRate, &layout, format,
                                      inputRate, 0, nullptr) >= 0 &&
                  swr_init(made) >= 0;
  av_channel_layout_uninit(&layout);
  if (!ok) {
    swr_free(&made);
    return false;
  }
  swr_.reset(made);
  blockAlign_ = channels * bits / 8;
  return true;
}

QByteArray PcmResampler::run(const unsigned char *const *input, int frames) {
  if (!swr_) return {};
  const int capacity = swr_get_out_samples(swr_.get(), frames);
  if (capacity <= 0) return {};
  QByteArray out(qsizetype(capacity) * blockAlign_, '\0');
  unsigned char *dest[] = {reinterpret_cast<unsigned char *>(out.data())};
  const int made =
      swr_convert(swr_.get(), dest, capacity, const_cast<const uint8_t **>(input), frames);
  out.resize(qsizetype(made > 0 ? made : 0) * blockAlign_);
  return out;
}

QByteArray PcmResampler::Convert(const char *data, qint64 bytes) {
  if (!swr_ || bytes <= 0) return {};
  QByteArray out;
  if (!split_.isEmpty()) {
    const qint64 take = std::min<qint64>(bytes, blockAlign_ - split_.size());
    split_.append(data, take);
    data += take;
    bytes -= take;
    if (split_.size() < blockAlign_) return out;
    const unsigned char *joined[] = {reinterpret_cast<const unsigned char *>(split_.constData())};
    out = run(joined, 1);
    split_.clear();
  }
  const qint64 frames = bytes / blockAlign_;
  if (frames > 0) {
    const unsigned char *input[] = {reinterpret_cast<const unsigned char *>(data)};
    out += run(input, int(frames));
  }
  split_.append(data + frames * blockAlign_, bytes - frames * blockAlign_);
  return out;
}

QByteArray PcmResampler::Flush() { return run(nullptr, 0); }
