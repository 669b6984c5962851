// Reads arbitrary bytes as a follow-read recording (a WAV file) and builds its
// peaks for the learner's waveform box at a scale taken from the input.
#include "audio_analysis/followread/TwaveFDraw.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2) return 0;
  // Pixels per 1000 s: from a few to a million, as the box's zoom allows.
  const qint64 pixelsPerKs = 1 + qint64(data[0]) * qint64(data[0]) * 16;
  TwaveFDraw draw;
  if (!draw.OpenWav(WriteFuzzFile("input.wav", data + 1, size - 1))) return 0;
  draw.Build(pixelsPerKs, 1 + data[1] % 200, 32);
  return 0;
}
