#pragma once

#include <QtGlobal>

// The IMA (DVI) ADPCM decoder for 4-bit codes, mono or stereo. The caller sets
// each channel's predictor and step index before a block; both carry over to
// the next block. Any thread, one block at a time.
class TDVIADPCMCvtr {
 public:
  struct Channel {
    qint16 Predictor = 0;
    quint8 StepIndex = 0;  // 0 to 88; larger values are taken as 88
  };

  static constexpr int kMaxStepIndex = 88;

  Channel Left;  // the only channel of a mono stream
  Channel Right;

  // count code bytes, two codes each, high nibble first, into samples[1...];
  // samples[0] is the stored predictor. count returns 2 x count + 1 samples.
  void DecodeMono(const quint8 *codes, qint16 *samples, qint32 &count);
  // count code bytes, each a left code (high nibble) and a right code (low);
  // samples[0] and [1] are the stored predictors, then 2 x count samples,
  // left and right interleaved.
  void DecodeStereo(const quint8 *codes, qint16 *samples, qint32 count);

  // One code: advances the channel and returns its new sample.
  static qint16 DecodeCode(quint8 code, Channel &channel);
};
