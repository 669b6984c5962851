/*
 * Regroups blocks into whole frames, completing the carried one first so the order holds.
 */
#include "export/convert/SampleFrameCarry.h"

#include <algorithm>

void SampleFrameCarry::Feed(const char *data, qint64 bytes, qint64 align, const Take &take) {
  if (bytes <= 0 || align <= 0) return;
  if (!carried_.isEmpty()) {
    // With 4-byte frames, 3 bytes carried and a block of 6, one byte completes the frame, four go
    // on uncopied and one is carried.
    const qint64 more = std::min<qint64>(bytes, align - carried_.size());
    carried_.append(data, more);
    data += more;
    bytes -= more;
    if (carried_.size() < align) return;
    take(carried_.constData(), carried_.size());
    carried_.clear();
  }
  const qint64 whole = bytes - bytes % align;
  if (whole > 0) take(data, whole);
  carried_.append(data + whole, bytes - whole);
}
