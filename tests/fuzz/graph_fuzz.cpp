/*
 * Feeds the check-byte matcher a pattern and file content cut from one input; its result is
 * ignored, so only a crash or hang fails.
 */
#include "playback/graph/MatchCheckBytes.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

// Input: a check-byte pattern, a newline, then the file's first bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  const qsizetype split = bytes.indexOf('\n');
  // Without a newline, everything is pattern and the file is empty.
  const QString pattern = QString::fromLatin1(split < 0 ? bytes : bytes.left(split));
  QBuffer file;
  file.setData(split < 0 ? QByteArray() : bytes.mid(split + 1));
  file.open(QIODevice::ReadOnly);
  MatchCheckBytes(&file, pattern);
  return 0;
}
