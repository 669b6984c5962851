#include "platform/bass/BassIndexCache.h"

#include <cstddef>
#include <cstdint>

// The key the seeds were written for (tests/fuzz/corpus/fuzz_bass_index).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  BassIndexCache::Key key;
  key.media = "/fuzz/long.mp3";
  key.size = 1000000;
  key.modifiedMs = 1700000000000;
  key.rate = 44100;
  key.channels = 2;
  key.demuxerVersion = 1;
  BassIndexCache::Index index;
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  if (BassIndexCache::Parse(bytes, key, &index)) {
    // What was read writes and reads back the same.
    BassIndexCache::Index again;
    if (!BassIndexCache::Parse(BassIndexCache::Serialize(key, index), key, &again) ||
        again.packets.size() != index.packets.size() || again.samples != index.samples)
      __builtin_trap();
  }
  return 0;
}
