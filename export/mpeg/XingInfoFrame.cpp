/*
 * Builds a Xing or Info frame meant to stand directly before the given layer III stream. One walk
 * over the bytes collects the frame offsets and tells whether the bit rate stays the same; the
 * first frame's header then serves as the model for the new one. The byte total and the seek table
 * already count the new frame, so they hold only when it is put in front.
 */
#include "export/mpeg/XingInfoFrame.h"

#include "export/mpeg/MpegFrame.h"

#include <QList>

#include <algorithm>

namespace {

constexpr int kTocEntries = 100;
// Tag, flags, frames, bytes, the seek table and the quality.
constexpr int kXingBytes = 4 + 4 + 4 + 4 + kTocEntries + 4;
constexpr quint32 kAllFields = 0x0F;

struct FrameWalk {
  QList<qint64> offsets;
  MpegFrame first;
  bool oneRate = true;
};

FrameWalk walkFrames(const QByteArray &stream) {
  FrameWalk walk;
  const auto *bytes = reinterpret_cast<const uchar *>(stream.constData());
  const qint64 size = stream.size();
  qint64 pos = 0;
  while (pos + MpegFrame::kHeaderBytes <= size) {
    if (MpegFrame::IsHeader(bytes + pos)) {
      const MpegFrame frame = MpegFrame::Decode(bytes + pos);
      const int length = frame.FrameLength();
      // A frame cut off by the end of the stream isn't counted. After a rejected header the walk
      // moves on a single byte, so it can find the next frame behind junk.
      if (frame.layerId == MpegLayer::kIII && length > 0 && pos + length <= size) {
        if (walk.offsets.isEmpty()) walk.first = frame;
        walk.oneRate = walk.oneRate && frame.bitrateIndex == walk.first.bitrateIndex;
        walk.offsets.append(pos);
        pos += length;
        continue;
      }
    }
    ++pos;
  }
  return walk;
}

bool beginsWithVbrFrame(const QByteArray &stream, const FrameWalk &walk) {
  // The -1 default covers an empty walk; junk before the first frame also means there is no VBR
  // frame at the start.
  if (walk.offsets.value(0, -1) != 0) return false;
  const QByteArray at = stream.mid(walk.first.VbrHeaderOffset(), 4);
  return at == "Xing" || at == "Info" || stream.mid(4 + 32, 4) == "VBRI";
}

void putBigEndian(QByteArray &frame, int at, quint32 value) {
  for (int i = 0; i < 4; ++i) frame[at + i] = char(value >> (24 - 8 * i));
}

// The first frame's header without CRC and padding, at its own bit rate when
// that holds the fields, else at the lowest one that does.
MpegFrame headerFor(const MpegFrame &first) {
  MpegFrame frame = first;
  frame.protection = false;
  frame.padding = false;
  const auto fits = [](const MpegFrame &f) {
    return f.FrameLength() >= f.VbrHeaderOffset() + kXingBytes;
  };
  // Tries rates upwards only when the first frame's own is too short. MPEG-1 stereo at 44100 Hz
  // needs 36 + 120 = 156 bytes: 32 kbit/s gives 104 and 40 gives 130, so 48, with 156, is taken.
  for (int index = 1; index <= 14 && !fits(frame); ++index) frame.bitrateIndex = index;
  // The raw bytes must agree with the fields changed above, as Make copies them: a set lowest bit
  // means no CRC, and the third byte is rebuilt without the padding bit but keeps the private bit.
  frame.header[1] = uchar(first.header[1] | 1);
  frame.header[2] =
      uchar(frame.bitrateIndex << 4 | frame.sampleRateIndex << 2 | (first.header[2] & 1));
  return fits(frame) ? frame : MpegFrame();
}

}  // namespace

namespace XingInfoFrame {

QByteArray Make(const QByteArray &stream) {
  const FrameWalk walk = walkFrames(stream);
  if (walk.offsets.isEmpty() || beginsWithVbrFrame(stream, walk)) return {};
  const MpegFrame header = headerFor(walk.first);
  const int length = header.FrameLength();
  if (length <= 0) return {};
  QByteArray frame(length, '\0');
  for (int i = 0; i < MpegFrame::kHeaderBytes; ++i) frame[i] = char(header.header[i]);
  int at = header.VbrHeaderOffset();
  frame.replace(at, 4, walk.oneRate ? "Info" : "Xing");
  const qint64 count = walk.offsets.size();
  const qint64 total = stream.size() + length;
  putBigEndian(frame, at + 4, kAllFields);
  putBigEndian(frame, at + 8, quint32(count));
  putBigEndian(frame, at + 12, quint32(total));
  // Entry i: where the frame at i % of the frames starts, in 256ths of the file.
  for (int i = 0; i < kTocEntries; ++i) {
    // The index stays below count, even with fewer than 100 frames, where entries repeat. For 250
    // frames of 417 bytes and a new frame of 417, entry 50 is frame 125 at 126 * 417 of 251 * 417
    // bytes, stored as 128.
    const qint64 offset = length + walk.offsets[i * count / kTocEntries];
    frame[at + 16 + i] = char(std::min<qint64>(offset * 256 / total, 255));
  }
  putBigEndian(frame, at + 16 + kTocEntries, 0);
  return frame;
}

}  // namespace XingInfoFrame
