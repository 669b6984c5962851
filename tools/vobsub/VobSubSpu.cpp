/*
 * Works out when a subpicture appears and disappears by walking its chain of control sequences.
 * The first sequence's delay gives the start and the last one's the stop, both added to the
 * subpicture's own start time.
 */
#include "tools/vobsub/VobSubSpu.h"

#include <QDebug>

#include <algorithm>

namespace {

int spuBe16(const uchar *p) { return (p[0] << 8) | p[1]; }

// Wraps like the 32-bit millisecond counters it adds.
qint32 addMs(qint32 a, qint32 b) { return qint32(quint32(a) + quint32(b)); }

}  // namespace

bool ParseSpuControl(const uchar *unit, int limit, int offset, SpuControl *control) {
  if (offset < 0 || offset + 4 > limit) return false;
  // The largest delay, 65535, times 1024 still fits an int; a delay of 100 gives 102400 / 90 =
  // 1137 ms.
  control->delayMs = spuBe16(unit + offset) * 1024 / 90;
  control->next = quint16(spuBe16(unit + offset + 2));
  control->endsWithStop = false;
  int pos = offset + 4;
  while (pos < limit) {
    const uchar command = unit[pos++];
    switch (command) {
      case 0x00:
      case 0x01:
        // A start after a stop cancels it, so only the later of the two counts.
        control->endsWithStop = false;
        break;
      case 0x02:
        control->endsWithStop = true;
        break;
      case 0x03:  // palette
      case 0x04:  // contrast
        pos += 2;
        break;
      case 0x05:  // display area
        pos += 6;
        break;
      case 0x06:  // pixel-data offsets
        pos += 4;
        break;
      case 0x07:  // extended: a length that counts itself
        if (pos + 2 > limit) return true;
        // The length is added from its own first byte. Even a length of 0 cannot stall the loop,
        // as each pass consumes a command byte.
        pos += spuBe16(unit + pos);
        break;
      case 0xff:
        return true;
      default:  // unknown: passed over alone
        break;
    }
  }
  return true;
}

bool SpuDisplayTimes(const uchar *unit, int gathered, qint32 startMs, SpuTimes *times) {
  if (gathered < 4) {
    qWarning() << "VobSub: subpicture of" << gathered << "bytes dropped";
    return false;
  }
  // Neither the declared size nor the gathered bytes may be exceeded, so the smaller one bounds
  // all sequence reads.
  const int limit = std::min(spuBe16(unit), gathered);
  int offset = spuBe16(unit + 2);
  SpuControl first, last;
  int count = 0;
  for (;;) {
    if (count == kMaxSpuSequences) {
      qWarning() << "VobSub: subpicture with more than" << kMaxSpuSequences << "sequences dropped";
      return false;
    }
    if (!ParseSpuControl(unit, limit, offset, &last)) {
      qWarning() << "VobSub: control sequence at" << offset << "past the subpicture's" << limit
                 << "bytes; subpicture dropped";
      return false;
    }
    if (++count == 1) first = last;
    // A sequence pointing at itself or backwards is the last. Offsets therefore only grow and the
    // walk cannot circle.
    if (last.next <= offset) break;
    offset = last.next;
  }
  times->startMs = addMs(startMs, first.delayMs);
  // With a start of 10000 and a stop delay of 200, the stop is 10000 + 2275 = 12275.
  times->stopMs = count >= 2 && last.endsWithStop ? addMs(startMs, last.delayMs) : 0;
  return true;
}
