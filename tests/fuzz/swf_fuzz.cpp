/*
 * Feeds arbitrary bytes to the Flash reader twice: once as a header read from a buffer, then as a
 * whole movie whose tags and streamed MP3 are fetched.
 */
#include "platform/bass/TSWFStreamReader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  SwfHeader header;
  TSWFStreamReader::ReadHeader(buffer, &header);
  TSWFStreamReader reader;
  if (reader.LoadFromBytes(bytes)) {
    for (const SwfTag &tag : reader.Tags()) reader.TagData(tag);
    reader.SoundStreamMp3();
  }
  return 0;
}
