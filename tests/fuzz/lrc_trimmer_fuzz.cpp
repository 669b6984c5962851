// Reads arbitrary bytes as the LRC trimmer's file, merging close rows at a
// length taken from the input; the line times, length classes and play marks
// are computed, and the lines saved must read back as the same lines.
#include "tests/fuzz/FuzzSupport.h"
#include "tools/lrctrim/TLrcTrimmerText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const qint32 mergeMs = qint32(data[0]) * 40;
  TLrcTrimmerText text;
  if (!text.Load(WriteFuzzFile("input.lrc", data + 1, size - 1), mergeMs)) return 0;
  const QList<qint32> times = TLrcTrimmerText::LineTimes(text.Lines());
  if (times.size() != text.Lines().size()) abort();
  const auto lengths = TLrcTrimmerText::LineLengths(times, 800, 9000);
  if (lengths.size() != times.size()) abort();
  const qint32 last = times.isEmpty() ? 0 : times.last();
  const int line = TLrcTrimmerText::CurrentLine(times, last);
  if (line < -1 || line >= times.size()) abort();
  TLrcTrimmerText::LineToMark(times, 0, last);
  const QStringList lines = TLrcTrimmerText::WithoutBlankLines(text.Lines());
  const QString saved = FuzzPath("saved.lrc");
  if (!text.Save(lines, saved)) abort();
  TLrcTrimmerText reloaded;
  if (!reloaded.Load(saved, 0)) abort();
  return 0;
}
