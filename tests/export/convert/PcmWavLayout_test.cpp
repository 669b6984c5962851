/*
 * Builds small WAV files in memory and checks which of them PcmWavLayout::Read accepts and what
 * layout it reports. The helpers make the format chunk, the data chunk and the RIFF header, and
 * the table joins them in sound and broken ways. Each row is then read through a read-only buffer.
 */
#include "export/convert/PcmWavLayout.h"

#include "audio_analysis/wave/LittleEndian.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// The defaults make valid 16-bit mono. Nothing derives align, so a row that changes channels or
// bits must set it too: 16-bit stereo needs 4.
struct Format {
  quint16 tag = 1;
  quint16 channels = 1;
  quint32 rate = 44100;
  quint16 bits = 16;
  quint16 align = 2;
};

QByteArray fmtChunk(const Format &f) {
  QByteArray chunk("fmt ");
  AppendLe(chunk, quint32(16));
  AppendLe(chunk, f.tag);
  AppendLe(chunk, f.channels);
  AppendLe(chunk, f.rate);
  AppendLe(chunk, quint32(f.rate * f.align));
  AppendLe(chunk, f.align);
  AppendLe(chunk, f.bits);
  return chunk;
}

// The declared size and the bytes present are separate so that a row can promise 1000 bytes and
// hold 998. No pad byte follows an odd size.
QByteArray dataChunk(quint32 declared, qsizetype present) {
  QByteArray chunk("data");
  AppendLe(chunk, declared);
  return chunk + QByteArray(present, '\x11');
}

// The explicit 12 keeps the zero bytes, where a plain C string would end. The RIFF size stays zero
// even in the accepted rows.
QByteArray riff(const QByteArray &chunks) { return QByteArray("RIFF\0\0\0\0WAVE", 12) + chunks; }

}  // namespace

// Only 16-bit PCM in one or two channels whose data lies whole in the file is
// read as it lies; its sound starts where the data chunk's does, after any
// chunks before it (padded to an even size), and lasts its frames' time.
TEST(PcmWavLayout, PlainSixteenBitSoundOnly) {
  const QByteArray mono = fmtChunk({});
  // Three bytes of text and one pad byte: 12 in all, which moves the sound from 12 + 24 + 8 = 44
  // to 56.
  const QByteArray tags = QByteArray("LIST\x03\0\0\0abc\0", 12);
  const struct Row {
    const char *name;
    QByteArray bytes;
    qint64 dataStart;  // -1: left to the decoders
    qint64 dataBytes;
    // Expected in whole microseconds: one frame at 44100 Hz is 226.76 units, given as 230.
    qint64 duration100ns;
  } rows[] = {
      {"mono", riff(mono + dataChunk(88200, 88200)), 44, 88200, 10000000},
      {"stereo at 48 kHz after a tag list and the data's own end",
       riff(tags + fmtChunk({.channels = 2, .rate = 48000, .align = 4}) + dataChunk(8, 8) + tags),
       56, 8, 420},
      {"one frame", riff(mono + dataChunk(2, 2)), 44, 2, 230},
      {"8 bits", riff(fmtChunk({.bits = 8, .align = 1}) + dataChunk(100, 100)), -1, 0, 0},
      {"24 bits", riff(fmtChunk({.bits = 24, .align = 3}) + dataChunk(300, 300)), -1, 0, 0},
      {"floats", riff(fmtChunk({.tag = 3, .bits = 32, .align = 4}) + dataChunk(400, 400)), -1, 0,
       0},
      {"extensible", riff(fmtChunk({.tag = 0xFFFE}) + dataChunk(100, 100)), -1, 0, 0},
      {"three channels", riff(fmtChunk({.channels = 3, .align = 6}) + dataChunk(600, 600)), -1, 0,
       0},
      {"a block align that is no frame", riff(fmtChunk({.align = 4}) + dataChunk(400, 400)), -1, 0,
       0},
      {"data the file cuts short", riff(mono + dataChunk(1000, 998)), -1, 0, 0},
      {"data of no size", riff(mono + dataChunk(0, 0)), -1, 0, 0},
      {"data of a streamed file", riff(mono + dataChunk(0xFFFFFFFF, 1000)), -1, 0, 0},
      {"a cut frame", riff(mono + dataChunk(101, 101)), -1, 0, 0},
      {"data before the format", riff(dataChunk(100, 100) + mono), -1, 0, 0},
      {"no RIFF", "RIFX" + riff(mono + dataChunk(100, 100)).mid(4), -1, 0, 0},
      {"a short file", riff(mono).left(30), -1, 0, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // QBuffer needs a mutable array, and the row is const.
    QByteArray bytes = row.bytes;
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<PcmWavLayout> layout = PcmWavLayout::Read(file);
    ASSERT_EQ(layout.has_value(), row.dataStart >= 0);
    if (!layout) continue;
    EXPECT_EQ(layout->dataStart, row.dataStart);
    EXPECT_EQ(layout->dataBytes, row.dataBytes);
    EXPECT_EQ(layout->Duration100ns(), row.duration100ns);
  }
}
