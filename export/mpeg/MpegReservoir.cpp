#include "export/mpeg/MpegReservoir.h"

#include "export/mpeg/MpegFrame.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>

#include <algorithm>

namespace {

constexpr int kMostReservoirBytes = 511;
// Layer III at 320 kbit/s and 32 kHz, padded.
constexpr int kLongestFrame = 1441;
// Far enough back for 511 bytes of data in the smallest frames.
constexpr qint64 kLookBackBytes = 12000;
// Frames after the first that may still reach before it: each holds at least
// one byte of data, and the reservoir is at most 511 bytes.
constexpr int kMostFramesChecked = 16;

struct ReservoirFrame {
  MpegFrame header;
  int length = 0;
  int dataBytes = 0;       // after the header, its check word and the side information
  int mainDataBegin = 0;   // bytes of the frames before that this one uses
  bool vbrHeader = false;  // a Xing, Info or VBRI frame: no audio of its own
};

// The layer III frame at p (n bytes there at most); length 0 when none.
ReservoirFrame frameAt(const uchar *p, qint64 n) {
  ReservoirFrame f;
  if (n < MpegFrame::kHeaderBytes || !MpegFrame::IsHeader(p)) return f;
  f.header = MpegFrame::Decode(p);
  if (f.header.layerId != MpegLayer::kIII) return f;
  const int length = f.header.FrameLength();
  const int sideInfo = f.header.VbrHeaderOffset() - MpegFrame::kHeaderBytes;
  const int start = MpegFrame::kHeaderBytes + (f.header.protection ? 2 : 0);
  if (length <= start + sideInfo || n < start + 2) return f;
  f.length = length;
  f.dataBytes = length - start - sideInfo;
  const bool mpeg1 = f.header.versionId == MpegVersion::k1;
  f.mainDataBegin = mpeg1 ? (p[start] << 1) | (p[start + 1] >> 7) : p[start];
  const qint64 tag = f.header.VbrHeaderOffset();
  for (const char *kind : {"Xing", "Info"}) {
    if (tag + 4 <= n && std::equal(kind, kind + 4, p + tag)) f.vbrHeader = true;
  }
  static constexpr char kVbri[] = "VBRI";  // one array: the range's two ends must be of it
  if (36 + 4 <= n && std::equal(kVbri, kVbri + 4, p + 36)) f.vbrHeader = true;
  return f;
}

void clearBits(uchar *p, int from, int count) {
  for (int bit = from; bit < from + count; ++bit) p[bit / 8] &= uchar(~(0x80 >> (bit % 8)));
}

// Where the side information's granule fields lie: the bit of the first
// granule's part2_3_length, the bits from one granule and channel to the
// next, and how many there are.
struct GranuleFields {
  int firstBit;
  int stride;
  int count;
  int compressBits;  // scalefac_compress
};

GranuleFields granuleFields(const MpegFrame &header) {
  const bool mono = header.channelMode == MpegFrame::kMono;
  const int channels = mono ? 1 : 2;
  const bool mpeg1 = header.versionId == MpegVersion::k1;
  // After main_data_begin and the private bits (MPEG-1 also the scfsi bits of each channel).
  return {mpeg1 ? 9 + (mono ? 5 : 3) + 4 * channels : 8 + (mono ? 1 : 2), mpeg1 ? 59 : 63,
          (mpeg1 ? 2 : 1) * channels, mpeg1 ? 4 : 9};
}

// Zeroes the part2_3_length, big_values and scalefac_compress of every
// granule and channel: the frame then reads no data and decodes to silence.
void silence(uchar *frame, const MpegFrame &header) {
  const GranuleFields fields = granuleFields(header);
  uchar *side = frame + MpegFrame::kHeaderBytes;
  for (int g = 0, bit = fields.firstBit; g < fields.count; ++g, bit += fields.stride) {
    clearBits(side, bit, 12 + 9);                            // part2_3_length, big_values
    clearBits(side, bit + 12 + 9 + 8, fields.compressBits);  // after global_gain
  }
}

// Whether every granule and channel of the frame has a part2_3_length of 0.
bool readsNoData(const uchar *frame, const MpegFrame &header) {
  const GranuleFields fields = granuleFields(header);
  const uchar *side = frame + MpegFrame::kHeaderBytes + (header.protection ? 2 : 0);
  for (int g = 0, bit = fields.firstBit; g < fields.count; ++g, bit += fields.stride) {
    for (int b = bit; b < bit + 12; ++b)
      if (side[b / 8] & (0x80 >> (b % 8))) return false;
  }
  return true;
}

bool sameStream(const MpegFrame &a, const MpegFrame &b) {
  return a.versionId == b.versionId && a.layerId == b.layerId &&
         a.sampleRateIndex == b.sampleRateIndex &&
         (a.channelMode == MpegFrame::kMono) == (b.channelMode == MpegFrame::kMono);
}

// How many data bytes before the first frame the frames from it on use.
int reach(const uchar *p, qint64 n) {
  int needed = 0;
  int dataSoFar = 0;
  qint64 at = 0;
  for (int k = 0; k < kMostFramesChecked && dataSoFar < kMostReservoirBytes; ++k) {
    const ReservoirFrame f = frameAt(p + at, n - at);
    if (f.length == 0) break;
    needed = std::max(needed, f.mainDataBegin - dataSoFar);
    dataSoFar += f.dataBytes;
    at += f.length;
  }
  return needed;
}

}  // namespace

qint64 ReservoirLeadInStart(QIODevice &stream, qint64 framePos) {
  const qint64 before = std::min<qint64>(framePos, kLookBackBytes);
  const qint64 after = qint64(kLongestFrame) * kMostFramesChecked;
  if (framePos < 0 || !stream.seek(framePos - before)) return framePos;
  const QByteArray bytes = stream.read(before + after);
  if (bytes.size() <= before) return framePos;
  const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
  const ReservoirFrame first = frameAt(p + before, bytes.size() - before);
  if (first.length == 0 || first.header.protection) return framePos;
  int needed = reach(p + before, bytes.size() - before);
  qint64 start = before;
  // Back one frame at a time: the frame that ends exactly where the last
  // found one starts, of the same stream.
  while (needed > 0) {
    qint64 found = -1;
    for (qint64 c = start - 1; c >= 0 && c >= start - kLongestFrame; --c) {
      const ReservoirFrame f = frameAt(p + c, bytes.size() - c);
      if (f.length > 0 && c + f.length == start && sameStream(f.header, first.header)) {
        if (!f.vbrHeader && !f.header.protection) found = c;
        needed -= f.dataBytes;
        break;
      }
    }
    if (found < 0) break;
    start = found;
  }
  return framePos - before + start;
}

QByteArray ReservoirLeadIn(QIODevice &stream, qint64 framePos) {
  const qint64 start = ReservoirLeadInStart(stream, framePos);
  if (start >= framePos || !stream.seek(start)) return {};
  QByteArray lead = stream.read(framePos - start);
  if (lead.size() != framePos - start) return {};
  auto *p = reinterpret_cast<uchar *>(lead.data());
  for (qint64 at = 0; at < lead.size();) {
    const ReservoirFrame f = frameAt(p + at, lead.size() - at);
    if (f.length == 0) return {};
    silence(p + at, f.header);
    at += f.length;
  }
  return lead;
}

QByteArray SilencedReservoirTail(const QByteArray &frames) {
  const auto *p = reinterpret_cast<const uchar *>(frames.constData());
  QList<qint64> starts;
  QList<int> data;
  for (qint64 at = 0; at < frames.size();) {
    const ReservoirFrame f = frameAt(p + at, frames.size() - at);
    if (f.length == 0 || f.header.protection || at + f.length > frames.size()) return {};
    if (f.vbrHeader) {
      starts.clear();
      data.clear();
    } else {
      starts.append(at);
      data.append(f.dataBytes);
    }
    at += f.length;
  }
  qsizetype first = starts.size();
  for (int held = 0; first > 0 && held < kMostReservoirBytes;) held += data[--first];
  if (first == starts.size()) return {};
  QByteArray tail = frames.mid(starts[first]);
  auto *q = reinterpret_cast<uchar *>(tail.data());
  for (qint64 at = 0; at < tail.size();) {
    const ReservoirFrame f = frameAt(q + at, tail.size() - at);
    silence(q + at, f.header);
    at += f.length;
  }
  return tail;
}

int SilentFramesAtStart(const char *bytes, qint64 count) {
  const auto *p = reinterpret_cast<const uchar *>(bytes);
  int silent = 0;
  for (qint64 at = 0; at < count;) {
    const ReservoirFrame f = frameAt(p + at, count - at);
    if (f.length == 0 || at + f.length > count || !readsNoData(p + at, f.header)) break;
    ++silent;
    at += f.length;
  }
  return silent;
}
