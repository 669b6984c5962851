/*
 * Reads a RIFF/WAVE header and tells where its PCM sound lies. Of opens the file and passes it to
 * Read, which walks the chunks until it meets "data": the "fmt " chunk must have come before and
 * been accepted, and the data size is then checked against the file's length. Whatever fails a
 * check gives no layout, without telling why.
 */
#include "export/convert/PcmWavLayout.h"

#include "platform/win/RegularFile.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

constexpr quint16 kPcmTag = 1;
constexpr qint64 kChunkHead = 8;
// Chunks before the data are few and short (format, fact, a list of tags);
// a file that holds more before its sound is left to the decoders.
constexpr int kMostChunks = 64;

struct Chunk {
  char id[4];
  quint32 size;
};

bool readChunk(QIODevice &file, Chunk &chunk) {
  uchar head[kChunkHead];
  if (file.read(reinterpret_cast<char *>(head), kChunkHead) != kChunkHead) return false;
  std::memcpy(chunk.id, head, 4);
  chunk.size = qFromLittleEndian<quint32>(head + 4);
  return true;
}

bool isId(const Chunk &chunk, const char *id) { return std::memcmp(chunk.id, id, 4) == 0; }

}  // namespace

qint64 PcmWavLayout::Duration100ns() const {
  if (rate == 0 || channels == 0) return 0;
  const qint64 frames = dataBytes / BlockAlign();
  // Half the rate is added to round to the nearest: one frame at 44100 Hz gives (1000000 + 22050)
  // / 44100 = 23 microseconds, so 230 units.
  const qint64 microseconds = (frames * 1000000 + rate / 2) / rate;
  return microseconds * 10;
}

std::optional<PcmWavLayout> PcmWavLayout::Of(const QString &path) {
  QFile file;
  if (!OpenRegularFile(file, path)) return std::nullopt;
  return Read(file);
}

std::optional<PcmWavLayout> PcmWavLayout::Read(QIODevice &file) {
  if (!file.seek(0)) return std::nullopt;
  char riff[12];
  if (file.read(riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return std::nullopt;
  PcmWavLayout layout;
  bool format = false;
  Chunk chunk{};
  for (int n = 0; n < kMostChunks && readChunk(file, chunk); ++n) {
    // Just past the chunk's head, where its body begins: with a 16-byte "fmt " first and "data"
    // right after it, the sound starts at 12 + 8 + 16 + 8 = 44.
    const qint64 start = file.pos();
    if (isId(chunk, "data")) {
      // BlockAlign comes from the channels in "fmt "; without them the check below would divide by
      // zero.
      if (!format) return std::nullopt;
      layout.dataStart = start;
      layout.dataBytes = chunk.size;
      const bool whole = layout.dataBytes > 0 && start + layout.dataBytes <= file.size() &&
                         layout.dataBytes % layout.BlockAlign() == 0;
      return whole ? std::optional(layout) : std::nullopt;
    }
    if (isId(chunk, "fmt ")) {
      uchar fields[16];
      // Only the first 16 bytes are read; the rest of a longer chunk is passed over by the seek
      // below, which counts from start.
      if (chunk.size < 16 || file.read(reinterpret_cast<char *>(fields), 16) != 16)
        return std::nullopt;
      const quint16 tag = qFromLittleEndian<quint16>(fields);
      layout.channels = qFromLittleEndian<quint16>(fields + 2);
      layout.rate = qFromLittleEndian<quint32>(fields + 4);
      const quint16 align = qFromLittleEndian<quint16>(fields + 12);
      const quint16 bits = qFromLittleEndian<quint16>(fields + 14);
      format = tag == kPcmTag && bits == 16 && (layout.channels == 1 || layout.channels == 2) &&
               align == layout.BlockAlign() && layout.rate > 0;
      if (!format) return std::nullopt;
    }
    // Chunks are padded to an even size.
    if (!file.seek(start + qint64(chunk.size) + (chunk.size & 1))) return std::nullopt;
  }
  return std::nullopt;
}
