#include "export/flash/TExtractFlashMp3.h"

#include <cstddef>
#include <cstdint>

// The sound path of a Flash movie: head, block index, MP3 runs, and the PCM,
// ADPCM and MP3 decoding fitted to the frames.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray movie(reinterpret_cast<const char *>(data), qsizetype(size));
  TExtractFlashMp3 extractor;
  qint64 total = 0;
  extractor.Stream().SetFrameCallback(
      [&total](int, const char *pcm, qint64 bytes) { total += pcm && bytes > 0 ? bytes : 0; });
  if (extractor.PrepareBytes(movie, true)) extractor.Extract();
  return total < 0;
}
