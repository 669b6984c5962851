/*
 * Reads the tag header at the start of a stream, works out the tag's full size and walks its
 * frames for the stated size text. Frame contents other than that text are stepped over without
 * being requested. The size is settled before the walk, which uses it as its limit.
 */
#include "export/mpeg/TID3v2.h"

#include "export/mpeg/StreamWindows.h"

#include <QByteArrayView>

#include <algorithm>

namespace {

constexpr int kHeaderBytes = 10;
constexpr qsizetype kMaxContentBytes = 500;  // of each frame, as much as any reader keeps
constexpr quint8 kFooterFlag = 0x10;
constexpr quint8 kCompressedFlag = 0x80;  // second flag byte (version 2.3)

quint32 bigEndian(QByteArrayView bytes, int from, int count) {
  quint32 value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | quint8(bytes[from + i]);
  return value;
}

// Text content: a first byte of 1 announces UTF-16 (code units whose low byte
// is 0xFF, byte-order marks among them, are dropped); anything else is
// single-byte text. Both end at a zero.
QString frameText(QByteArrayView content) {
  if (content.isEmpty()) return {};
  QString text;
  if (quint8(content[0]) == 1) {
    // Units are read low byte first, after the encoding byte: 01 FF FE 31 00 gives 0xFEFF, which
    // is dropped, then "1". An odd last byte is ignored.
    for (qsizetype i = 1; i + 1 < content.size(); i += 2) {
      const char16_t unit = char16_t(quint8(content[i]) | (quint8(content[i + 1]) << 8));
      if (unit == 0) break;
      if ((unit & 0xFF) != 0xFF) text.append(QChar(unit));
    }
  } else {
    const QByteArrayView bytes = content.sliced(1);
    const qsizetype end = bytes.indexOf('\0');
    text = QString::fromLatin1(end < 0 ? bytes : bytes.first(end));
  }
  return text.trimmed();
}

}  // namespace

bool TID3v2::ReadFromStream(StreamWindows &stream) {
  ResetData();
  const QByteArrayView head = stream.window(0, kHeaderBytes);
  if (head.size() < kHeaderBytes) return false;
  if (!head.startsWith("ID3")) return true;
  qint64 size = kHeaderBytes;
  // Each size byte carries 7 bits, highest first: 00 00 02 01 is 2 * 128 + 1 = 257, so 267 with
  // the header.
  for (int i = 6; i < 10; ++i) size += qint64(quint8(head[i]) & 0x7F) << (7 * (9 - i));
  if (quint8(head[5]) & kFooterFlag) size += kHeaderBytes;
  if (size > stream.size()) return true;
  exists_ = true;
  version_ = quint8(head[3]);
  size_ = size;
  if (version_ >= 2 && version_ <= 4) readFrames(stream);
  return !stream.failed();
}

void TID3v2::readFrames(StreamWindows &stream) {
  const bool v22 = version_ == 2;
  const int headerBytes = v22 ? 6 : 10;
  const int idBytes = v22 ? 3 : 4;
  const QByteArrayView sizeId = v22 ? QByteArrayView("TSI") : QByteArrayView("TSIZ");
  qint64 at = kHeaderBytes;
  while (at + headerBytes <= size_) {
    const QByteArrayView frameHead = stream.window(at, headerBytes);
    // A first byte outside A to Z, such as zero padding after the last frame, ends the walk.
    if (frameHead.size() < headerBytes || frameHead[0] < 'A' || frameHead[0] > 'Z') return;
    const qint64 contentBytes = v22 ? bigEndian(frameHead, 3, 3) : bigEndian(frameHead, 4, 4);
    const bool skipped = !v22 && (quint8(frameHead[9]) & kCompressedFlag);
    if (!skipped && frameHead.first(idBytes) == sizeId) {
      const qint64 kept = std::min<qint64>(contentBytes, kMaxContentBytes);
      // This call ends the life of frameHead, so contentBytes was taken out before it. A repeated
      // size frame replaces the earlier text.
      sizeFrame_ = frameText(stream.window(at + headerBytes, qsizetype(kept)));
    }
    // The 64-bit sum can't wrap on a huge 32-bit frame size; it passes size_ and ends the loop. An
    // empty frame still advances by its header.
    at += headerBytes + contentBytes;
  }
}
