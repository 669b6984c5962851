#pragma once

#include "export/convert/SampleFrameCarry.h"

#include <QByteArray>

#include <memory>

struct SwrContext;

// Converts interleaved PCM (8-bit unsigned or 16-bit signed) from one rate to
// another, keeping the channels and the sample format. Any one thread.
class PcmResampler {
 public:
  PcmResampler();
  ~PcmResampler();
  PcmResampler(const PcmResampler &) = delete;
  PcmResampler &operator=(const PcmResampler &) = delete;

  // False when the format cannot be converted.
  bool Setup(int channels, int bits, int inputRate, int outputRate);
  bool Ready() const { return swr_ != nullptr; }
  void Reset();
  // The converted PCM for bytes of input; a sample frame the bytes end inside
  // waits for the rest of it from the next call.
  QByteArray Convert(const char *data, qint64 bytes);
  // What the converter still holds at the end of the stream.
  QByteArray Flush();

 private:
  QByteArray run(const unsigned char *const *input, int frames);

  struct SwrFree {
    void operator()(SwrContext *swr) const;
  };
  std::unique_ptr<SwrContext, SwrFree> swr_;
  int blockAlign_ = 0;
  SampleFrameCarry carry_;
};
