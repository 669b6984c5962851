/*
 * Gathers the facts about an MPEG stream in a fixed order: the tags at both ends, the first
 * confirmed frame after the ID3v2 tag, then an encoder mark near the start or, failing that, near
 * the end. Bit rate and duration are computed on request from that state, preferring the counts in
 * a VBR header over the first frame's own rate. A failed read or a stream without a frame clears
 * everything, tags included.
 */
#include "export/mpeg/TMPEGaudio.h"

#include "export/mpeg/StreamWindows.h"

#include <QIODevice>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kMinBitRateKbps = 8;
constexpr int kMaxBitRateKbps = 448;
constexpr double kMinDurationSeconds = 0.1;
constexpr int kXingFlagBytes = 6;

// A field that doesn't fit wholly in the window reads as 0, so a header cut off by the window's
// end yields no frame count, and the rate and duration fall back to the first frame.
quint32 bigEndian32(QByteArrayView bytes, qsizetype at) {
  if (at < 0 || at + 4 > bytes.size()) return 0;
  quint32 value = 0;
  for (qsizetype i = at; i < at + 4; ++i) value = (value << 8) | quint8(bytes[i]);
  return value;
}

quint8 byteAt(QByteArrayView bytes, qsizetype at) {
  return at >= 0 && at < bytes.size() ? quint8(bytes[at]) : 0;
}

// Xing: frames at +8, bytes at +12, quality at +119, vendor at +120..127.
// VBRI: quality at +9, bytes at +10, frames at +14. Fields past the window
// read as 0.
MpegVbrHeader readVbrHeader(QByteArrayView window, qsizetype at) {
  MpegVbrHeader header;
  if (at + 4 > window.size()) return header;
  const QByteArrayView kind = window.sliced(at, 4);
  if (kind == QByteArrayView("Xing")) {
    header.frames = bigEndian32(window, at + 8);
    header.bytes = bigEndian32(window, at + 12);
    header.scale = byteAt(window, at + 119);
    if (at + 128 <= window.size()) header.vendor = window.sliced(at + 120, 8).toByteArray();
  } else if (kind == QByteArrayView("VBRI")) {
    header.scale = byteAt(window, at + 9);
    header.bytes = bigEndian32(window, at + 10);
    header.frames = bigEndian32(window, at + 14);
  } else {
    return header;
  }
  header.found = true;
  header.kind = kind.toByteArray();
  return header;
}

bool zeroBytes(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

}  // namespace

MpegFrame TMPEGaudio::SearchFrameWindow(QByteArrayView window, MpegVbrHeader *vbr) {
  const auto *bytes = reinterpret_cast<const uchar *>(window.data());
  const qsizetype size = window.size();
  for (qsizetype at = 0; at < kCandidatePositions && at + MpegFrame::kHeaderBytes <= size; ++at) {
    if (!MpegFrame::IsHeader(bytes + at)) continue;
    MpegFrame frame = MpegFrame::Decode(bytes + at);
    const int length = frame.FrameLength();
    // A chance sync pattern in junk rarely has another at the right distance: a 417-byte frame at
    // offset 10 is accepted only with a header at 427, all four bytes of it inside the window.
    const qsizetype next = at + length;
    if (next + MpegFrame::kHeaderBytes > size || !MpegFrame::IsHeader(bytes + next)) continue;
    frame.found = true;
    frame.position = at;
    frame.size = length;
    const qsizetype flagAt = at + MpegFrame::kHeaderBytes;
    frame.xing =
        flagAt + kXingFlagBytes <= size && zeroBytes(window.sliced(flagAt, kXingFlagBytes));
    *vbr = readVbrHeader(window, at + frame.VbrHeaderOffset());
    return frame;
  }
  return {};
}

QString TMPEGaudio::SearchEncoderMark(QByteArrayView window, int limit) {
  for (int i = 0; i <= limit; ++i) {
    // Starting 8 bytes before the end leaves room for the mark and the four characters after it.
    // In a full window of 3458 bytes the largest limit, 3450, reaches offset 0.
    const qsizetype at = window.size() - 8 - i;
    if (at < 0) break;
    const QByteArrayView four = window.sliced(at, 4);
    if (four == QByteArrayView("LAME")) return QString::fromLatin1(window.sliced(at, 8));
    if (four == QByteArrayView("GOGO")) return QStringLiteral("GOGO");
  }
  return {};
}

bool TMPEGaudio::ReadFromStream(QIODevice &stream) {
  resetData();
  StreamWindows windows(stream);
  readFrom(windows);
  if (windows.failed()) {
    // Clears what was gathered before the failure, so no half-read state is left to query.
    resetData();
    return false;
  }
  return true;
}

void TMPEGaudio::readFrom(StreamWindows &stream) {
  const bool id3v2Read = id3v2_.ReadFromStream(stream);
  const bool id3v1Read = id3v1_.ReadFromStream(stream);
  // A stream under 10 bytes also ends here, without failed() being set, so ReadFromStream still
  // returns true for it.
  if (!id3v2Read || !id3v1Read) {
    resetData();
    return;
  }
  streamLength_ = stream.size();
  findFirstFrame(stream);
  if (frame_.found) audioEnd_ = streamLength_ - id3v1_.GetTagSize();
  if (id3v2_.Exists() && !id3v2_.SizeFrame().isEmpty()) {
    bool number = false;
    const qint64 stated = id3v2_.SizeFrame().toLongLong(&number);
    if (number) id3v2StatedSize_ = stated;
  }
  if (frame_.found && encoderMark_.isEmpty()) searchEndMark(stream);
  // Drops the tag data as well, so a stream with tags but no frame looks the same as an unread
  // one.
  if (!frame_.found) resetData();
}

void TMPEGaudio::findFirstFrame(StreamWindows &stream) {
  qint64 windowStart = id3v2_.Size();
  QByteArrayView window = stream.window(windowStart, kWindowBytes);
  frame_ = SearchFrameWindow(window, &vbr_);
  // Must run before the next window() call, which ends the life of this view. Only this first
  // window is searched for the mark here; searchEndMark covers the end of the stream.
  encoderMark_ = SearchEncoderMark(window, std::min(5 * frame_.size, kMarkLimit));
  // Each window tries its first kCandidatePositions offsets, so the next one
  // starts right after them: every offset is tried once, and a frame in the
  // second half of a window is found with its successor in the next.
  while (!frame_.found && window.size() == kWindowBytes) {
    windowStart += kCandidatePositions;
    window = stream.window(windowStart, kWindowBytes);
    frame_ = SearchFrameWindow(window, &vbr_);
  }
  if (!frame_.found) return;
  // Turns the offset within the window into one within the stream: without an ID3v2 tag, a find at
  // 200 in the second window becomes 1930.
  frame_.position += windowStart;
  firstFrameOffset_ = frame_.position;
}

// The mark LAME leaves in the last frames, before the ID3v1 tag.
void TMPEGaudio::searchEndMark(StreamWindows &stream) {
  const qint64 end = streamLength_ - (id3v1_.Exists() ? TID3v1::kTagBytes : 0);
  // A stream shorter than a window is searched from its start. The mark may lie up to five
  // first-frame lengths back, so 2085 bytes for frames of 417.
  const qint64 start = std::max<qint64>(0, end - kWindowBytes);
  encoderMark_ = SearchEncoderMark(stream.window(start, qsizetype(end - start)),
                                   std::min(5 * frame_.size, kMarkLimit));
}

bool TMPEGaudio::IsValid() const {
  const int kbps = GetBitRate();
  return frame_.found && kbps >= kMinBitRateKbps && kbps <= kMaxBitRateKbps &&
         GetDuration() >= kMinDurationSeconds;
}

int TMPEGaudio::GetBitRate() const {
  if (vbr_.found && vbr_.frames > 0) {
    // The average frame length, less the first frame's padding, is turned back into a rate. With
    // coefficient 144 at 44100 Hz and no padding, 1000 frames in 417959 bytes give 128 kbit/s.
    const double bytesPerFrame = double(vbr_.bytes) / vbr_.frames - frame_.PaddingSize();
    const long kbps =
        std::lround(bytesPerFrame * frame_.SampleRate() / frame_.Coefficient() / 1000);
    return int(std::clamp<long>(kbps, INT_MIN, INT_MAX));  // counts come from the file
  }
  return frame_.BitRateKbps();
}

double TMPEGaudio::GetDuration() const {
  if (!frame_.found) return 0;
  if (vbr_.found && vbr_.frames > 0) {
    // Coefficient * 8 is the number of samples in a frame: 1000 frames of 144 * 8 = 1152 samples
    // at 44100 Hz last about 26.1 s.
    return double(vbr_.frames) * frame_.Coefficient() * 8 / frame_.SampleRate();
  }
  // Tags at the end that claim more than the audio leave nothing to time.
  const qint64 audioBytes = std::max<qint64>(0, audioEnd_ - firstFrameOffset_);
  // Bits divided by bits per second: 160000 audio bytes at 128 kbit/s last 10 s.
  return double(audioBytes) * 8 / (frame_.BitRateKbps() * 1000.0);
}

void TMPEGaudio::resetData() {
  frame_ = MpegFrame();
  vbr_ = MpegVbrHeader();
  streamLength_ = 0;
  firstFrameOffset_ = 0;
  audioEnd_ = 0;
  encoderMark_.clear();
  id3v2StatedSize_ = 0;
  id3v1_.ResetData();
  id3v2_.ResetData();
}
