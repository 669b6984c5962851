/*
 * Wraps a libswresample context that Setup builds for one format and two rates. Convert cuts its
 * input to whole frames through carry_ and passes them to run, which sizes, fills and trims the
 * output. Flush calls run without input to drain what the context holds back, so it belongs after
 * the last Convert; a frame still cut in carry_ is not converted.
 */
#include "export/convert/PcmResampler.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

void PcmResampler::SwrFree::operator()(SwrContext *swr) const { swr_free(&swr); }

PcmResampler::PcmResampler() = default;

PcmResampler::~PcmResampler() = default;

void PcmResampler::Reset() {
  swr_.reset();
  carry_.Clear();
}

bool PcmResampler::Setup(int channels, int bits, int inputRate, int outputRate) {
  // Reset comes first, so a failed Setup leaves the converter not ready, and Convert and Flush
  // then return nothing.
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
  // An upper bound that also counts the samples the context still holds, so the output is
  // allocated for it and cut to the frames really made.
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
  if (!swr_) return {};
  QByteArray out;
  carry_.Feed(data, bytes, blockAlign_, [&](const char *frames, qint64 size) {
    const unsigned char *input[] = {reinterpret_cast<const unsigned char *>(frames)};
    out += run(input, int(size / blockAlign_));
  });
  return out;
}

QByteArray PcmResampler::Flush() { return run(nullptr, 0); }
