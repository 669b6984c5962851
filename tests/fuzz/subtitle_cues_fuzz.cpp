/*
 * Parses the input as SRT text and looks up the cues at the first and last millisecond of each.
 */
#include "platform/filters/SubtitleCues.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<SubtitleCue> cues;
  if (!ReadSrtCues(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &cues))
    return 0;
  for (const SubtitleCue &cue : cues) {
    CueAt(cues, cue.startMs);
    CueAt(cues, cue.stopMs - 1);
  }
  return 0;
}
