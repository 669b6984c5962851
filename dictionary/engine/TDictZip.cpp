/*
 * Gives random access to a gzip file cut into chunks. Setting the stream parses the header and
 * turns the chunk sizes of the extra field into absolute file positions. A read then maps the
 * asked range to chunks, seeks to the first one, inflates forward from there and cuts the range
 * out of the result. The stream is borrowed, so it must stay open and alive as long as reads are
 * made. Reads move its position but rely on none left by an earlier call.
 */
#include "dictionary/engine/TDictZip.h"

#include <QIODevice>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace {

constexpr qint64 kInputPiece = 65536;
constexpr qint64 kOutputPiece = 65536;
constexpr int kFlagHeaderCrc = 2;
constexpr int kFlagExtra = 4;
constexpr int kFlagName = 8;
constexpr int kFlagComment = 16;
// id, length, version, chunk length, chunk count.
constexpr int kDictzipFieldHead = 10;

bool readExactly(QIODevice *stream, char *target, qint64 count) {
  // A short read counts as failure, so callers never go on with a partly filled buffer.
  return stream->read(target, count) == count;
}

// Reads a zero-ended string; false when the stream ends before the 0 byte.
bool readZeroEnded(QIODevice *stream, QByteArray *text) {
  char c = 0;
  while (stream->getChar(&c)) {
    if (c == 0) return true;
    if (text) text->append(c);
  }
  return false;
}

void setError(QString *error, const QString &text) {
  if (error) *error = text;
}

}  // namespace

int TDictZip::ReadHeader(QIODevice *stream, QByteArray &extraField, quint32 &modTime,
                         QString &fileName) {
  extraField.clear();
  fileName.clear();
  uchar head[10];
  if (!readExactly(stream, reinterpret_cast<char *>(head), 10)) return kHeaderReadError;
  if (head[0] != 0x1F || head[1] != 0x8B) return kHeaderBadMagic;
  const int flags = head[3];
  modTime = qFromLittleEndian<quint32>(head + 4);
  // The optional parts have no directory; each begins where the one before ends. They must be read
  // in the gzip order of extra field, name, comment and header checksum, or the stream would not
  // end up at the compressed data.
  if (flags & kFlagExtra) {
    uchar xlen[2];
    if (!readExactly(stream, reinterpret_cast<char *>(xlen), 2)) return kHeaderReadError;
    extraField.resize(qFromLittleEndian<quint16>(xlen));
    if (!readExactly(stream, extraField.data(), extraField.size())) return kHeaderReadError;
  }
  if (flags & kFlagName) {
    QByteArray name;
    if (!readZeroEnded(stream, &name)) return kHeaderReadError;
    fileName = QString::fromLatin1(name);  // each byte one character
  }
  if ((flags & kFlagComment) && !readZeroEnded(stream, nullptr)) return kHeaderReadError;
  if (flags & kFlagHeaderCrc) {
    char crc[2];
    if (!readExactly(stream, crc, 2)) return kHeaderReadError;
  }
  return kHeaderOk;
}

bool TDictZip::SetStream(QIODevice *stream, QString *error) {
  m_stream = stream;
  // Emptying the tables first makes IsReady false after every failed return below, so Read gives
  // nothing rather than using the former stream's positions.
  m_chunkStarts.clear();
  m_chunkSizes.clear();
  if (!stream || !stream->isOpen()) {
    setError(error, QStringLiteral("no dictzip data"));
    return false;
  }
  QByteArray extra;
  quint32 modTime = 0;
  QString name;
  if (!stream->seek(0) || ReadHeader(stream, extra, modTime, name) != kHeaderOk) {
    setError(error, QStringLiteral("not a gzip file"));
    return false;
  }
  m_dataStart = stream->pos();
  const auto *field = reinterpret_cast<const uchar *>(extra.constData());
  if (extra.size() < kDictzipFieldHead) {
    setError(error, QStringLiteral("no dictzip chunk table"));
    return false;
  }
  const quint16 chunkLength = qFromLittleEndian<quint16>(field + 6);
  const quint16 chunkCount = qFromLittleEndian<quint16>(field + 8);
  // Checked before the table is read: 3 chunks need 10 + 2 * 3 = 16 bytes. A chunk length of 0
  // would make Read divide by zero.
  if (chunkLength == 0 || chunkCount == 0 ||
      extra.size() < kDictzipFieldHead + 2 * qsizetype(chunkCount)) {
    setError(error, QStringLiteral("damaged dictzip chunk table"));
    return false;
  }
  m_chunkLength = chunkLength;
  m_chunkSizes.resize(chunkCount);
  m_chunkStarts.resize(chunkCount);
  qint64 start = m_dataStart;
  // The field holds sizes only, so starts are a running sum: data at 30 with sizes 100 and 80
  // gives starts 30 and 130.
  for (int i = 0; i < chunkCount; ++i) {
    m_chunkSizes[i] = qFromLittleEndian<quint16>(field + kDictzipFieldHead + 2 * i);
    m_chunkStarts[i] = start;
    start += m_chunkSizes[i];
  }
  return true;
}

qint64 TDictZip::CompressedSize(int chunk) const {
  if (chunk + 1 < m_chunkStarts.size()) return m_chunkSizes[chunk];
  // The last chunk runs to the gzip trailer; inflating stops at the stream's end.
  return std::max<qint64>(0, m_stream->size() - m_chunkStarts[chunk] - 4);
}

QByteArray TDictZip::Read(quint32 offset, quint32 size) {
  if (!IsReady() || size == 0) return {};
  // With chunks of 1000 bytes, offset 2500 and size 1000 give first 2, last 3 (3499 / 1000) and
  // within 500; wanted is then 1500, as inflating has to begin at the chunk's start. The sum for
  // last is made in 64 bits, since offset plus size can pass 32 bits.
  const qint64 first = offset / m_chunkLength;
  if (first >= m_chunkStarts.size()) return {};
  const qint64 last =
      std::min<qint64>((qint64(offset) + size - 1) / m_chunkLength, m_chunkStarts.size() - 1);
  const qint64 within = offset % m_chunkLength;
  qint64 total = 0;
  for (qint64 i = first; i <= last; ++i) total += CompressedSize(int(i));
  total = std::min(total, m_stream->size() - m_chunkStarts[first]);
  if (total <= 0 || !m_stream->seek(m_chunkStarts[first])) return {};
  // No more is inflated than the asked range needs.
  const qint64 wanted = std::min<qint64>(within + size, (last - first + 1) * m_chunkLength);

  z_stream z{};
  // Negative window bits ask zlib for raw deflate data, because the gzip header is not part of
  // what is fed in. Starting in mid-stream works since dictzip flushes the compressor fully at
  // chunk ends, so a chunk does not refer back to earlier data.
  if (inflateInit2(&z, -15) != Z_OK) return {};
  QByteArray input;
  QByteArray output;
  qint64 inputLeft = total;
  int rc = Z_OK;
  // Running out of input, the end of the deflate stream and an inflate error all end the loop;
  // what was inflated until then is still used.
  while (output.size() < wanted && rc == Z_OK) {
    if (z.avail_in == 0) {
      if (inputLeft <= 0) break;
      input = m_stream->read(std::min(kInputPiece, inputLeft));
      if (input.isEmpty()) break;
      inputLeft -= input.size();
      z.next_in = reinterpret_cast<Bytef *>(input.data());
      z.avail_in = uInt(input.size());
    }
    const qsizetype before = output.size();
    const qint64 room = std::min(kOutputPiece, wanted - before);
    output.resize(before + room);
    z.next_out = reinterpret_cast<Bytef *>(output.data() + before);
    z.avail_out = uInt(room);
    rc = inflate(&z, Z_NO_FLUSH);
    // The buffer was grown by the full room; this cuts it back to the bytes inflate really wrote,
    // so its size stays the true count.
    output.resize(before + (room - z.avail_out));
    if (rc == Z_BUF_ERROR && z.avail_in == 0) rc = Z_OK;  // needs more input
  }
  inflateEnd(&z);
  // Data ending at or before the asked offset gives nothing; data ending inside the range gives a
  // shorter result.
  if (output.size() <= within) return {};
  return output.mid(within, size);
}
