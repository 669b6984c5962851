/*
 * Expands 4-bit ADPCM codes to 16-bit samples by table lookup. DecodeMono and DecodeStereo split
 * each byte into nibbles and hand them to DecodeCode, which moves the channel's predictor and step
 * index. Each sample builds on the one before it, so the codes must come in stream order.
 */
#include "export/decode/TDVIADPCMCvtr.h"

#include <algorithm>

namespace {

// The step and index tables of the IMA/DVI ADPCM recommendation.
constexpr qint16 kStepTable[TDVIADPCMCvtr::kMaxStepIndex + 1] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Bit 3 is the sign, so the second half repeats the first. Small magnitudes (0 to 3) shrink the
// step, large ones grow it.
constexpr int kIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

}  // namespace

qint16 TDVIADPCMCvtr::DecodeCode(quint8 code, Channel &channel) {
  const int index = std::min<int>(channel.StepIndex, kMaxStepIndex);
  const int step = kStepTable[index];
  channel.StepIndex = quint8(std::clamp(index + kIndexTable[code & 0x0F], 0, kMaxStepIndex));
  // Each part is divided on its own. At index 0 (step 7), code 7 gives 0 + 7 + 3 + 1 = 11, and the
  // index moves to 8.
  int diff = step / 8;
  if (code & 4) diff += step;
  if (code & 2) diff += step / 2;
  if (code & 1) diff += step / 4;
  const int predicted = (code & 8) ? channel.Predictor - diff : channel.Predictor + diff;
  channel.Predictor = qint16(std::clamp(predicted, -32768, 32767));
  return channel.Predictor;
}

void TDVIADPCMCvtr::DecodeMono(const quint8 *codes, qint16 *samples, qint32 &count) {
  samples[0] = Left.Predictor;
  for (qint32 i = 0; i < count; ++i) {
    samples[2 * i + 1] = DecodeCode(codes[i] >> 4, Left);
    samples[2 * i + 2] = DecodeCode(codes[i] & 0x0F, Left);
  }
  // Changed only after the loop, which still needs the byte count: 10 bytes become 21 samples.
  count = 2 * count + 1;
}

void TDVIADPCMCvtr::DecodeStereo(const quint8 *codes, qint16 *samples, qint32 count) {
  samples[0] = Left.Predictor;
  samples[1] = Right.Predictor;
  for (qint32 k = 0; k < count; ++k) {
    samples[2 * k + 2] = DecodeCode(codes[k] >> 4, Left);
    samples[2 * k + 3] = DecodeCode(codes[k] & 0x0F, Right);
  }
}
