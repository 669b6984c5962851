/*
 * Measures the tags at the end of a stream, so that the reader can tell where the audio stops. The
 * ID3v1 test must come first, because the Lyrics3 block is looked for directly before that tag, or
 * at the very end without one.
 */
#include "export/mpeg/TID3v1.h"

#include "export/mpeg/StreamWindows.h"

#include <QByteArrayView>

namespace {

// "LYRICSBEGIN" ... fields ... six decimal digits giving the bytes from
// "LYRICSBEGIN" to them, then "LYRICS200".
constexpr int kTrailerBytes = 15;
constexpr int kSizeDigits = 6;

// One non-digit makes the whole number 0, which readLyrics3 takes as no block.
qint64 decimal(QByteArrayView digits) {
  qint64 value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

bool TID3v1::ReadFromStream(StreamWindows &stream) {
  ResetData();
  const qint64 size = stream.size();
  if (size >= kTagBytes) {
    exists_ = stream.window(size - kTagBytes, 3) == QByteArrayView("TAG");
  }
  readLyrics3(stream, exists_ ? size - kTagBytes : size);
  return !stream.failed();
}

void TID3v1::readLyrics3(StreamWindows &stream, qint64 end) {
  const qint64 trailerAt = end - kTrailerBytes;
  if (trailerAt < 0) return;
  const QByteArrayView trailer = stream.window(trailerAt, kTrailerBytes);
  if (trailer.size() < kTrailerBytes || !trailer.endsWith("LYRICS200")) return;
  const qint64 blockBytes = decimal(trailer.first(kSizeDigits));
  // Digits 000100 with the trailer at 5000 require LYRICSBEGIN at 4900; GetTagSize then counts 115
  // bytes.
  const qint64 beginAt = trailerAt - blockBytes;
  if (blockBytes <= 0 || beginAt < 0) return;
  if (stream.window(beginAt, 11) == QByteArrayView("LYRICSBEGIN")) lyrics3Size_ = blockBytes;
}

qint64 TID3v1::GetTagSize() const {
  qint64 bytes = lyrics3Size_ > 0 ? lyrics3Size_ + kTrailerBytes : 0;
  if (exists_) bytes += kTagBytes;
  return bytes;
}
