// Reads arbitrary bytes as a dictzip file and reads ranges from it: no read may
// crash, hang, or return more than was asked.
#include "dictionary/engine/TDictZip.h"

#include <QBuffer>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  TDictZip zip;
  if (!zip.SetStream(&buffer)) return 0;
  const quint32 chunk = zip.ChunkLength();
  const struct {
    quint32 offset, size;
  } ranges[] = {{0, 1}, {0, 70000}, {chunk - 1, 2}, {chunk * 3 + 5, chunk}, {0xFFFFFF00u, 0x200}};
  for (const auto &r : ranges)
    if (quint64(zip.Read(r.offset, r.size).size()) > r.size) __builtin_trap();
  return 0;
}
