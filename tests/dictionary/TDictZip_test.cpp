/*
 * Checks random reads from chunked gzip data. Text from sampleData is packed by StarDictWriter in
 * chunks of kChunk bytes, opened through Opened, and ranges read back are compared with the same
 * ranges of the plain data. Other tests overwrite bytes of the header, the chunk table or a
 * compressed chunk, and check whether the open fails or the read comes back short or wrong.
 */
#include "dictionary/engine/TDictZip.h"
#include "DictionaryTestKit.h"
#include "support/StarDictWriter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

constexpr int kChunk = 1000;

// Repeatable filler: the generator starts from a fixed value and wraps at 32 bits, so calls with
// the same size give the same bytes. The loop may overshoot, and left() cuts to the exact size.
QByteArray sampleData(int size) {
  QByteArray data;
  quint32 x = 12345;
  while (data.size() < size) {
    x = x * 1103515245 + 12345;
    data += "word" + QByteArray::number(x % 977) + ' ';
  }
  return data.left(size);
}

StarDictWriter::Options chunked() {
  StarDictWriter::Options o;
  o.chunkLength = kChunk;
  return o;
}

// buffer points at file and zip reads through buffer, so the members must keep this order: file is
// built first and destroyed last.
struct Opened {
  QByteArray file;
  QBuffer buffer;
  TDictZip zip;
  bool ok = false;
  explicit Opened(const QByteArray &bytes) : file(bytes), buffer(&file) {
    buffer.open(QIODevice::ReadOnly);
    ok = zip.SetStream(&buffer);
  }
};

TEST(TDictZip, ReadsAnyRangeByteExact) {
  const QByteArray data = sampleData(4500);
  Opened z(StarDictWriter::Dictzip(data, chunked()));
  ASSERT_TRUE(z.ok);
  // 4500 bytes make four full chunks and a last one of 500.
  EXPECT_EQ(z.zip.ChunkCount(), 5);
  struct Row {
    const char *name;
    quint32 offset, size;
  } rows[] = {
      {"inside the first chunk", 10, 100},      {"across a chunk boundary", 950, 100},
      {"across three chunks", 500, 2100},       {"in the last chunk", 4400, 100},
      {"ending at a chunk end", 1900, 100},     {"the whole data", 0, 4500},
      {"past the end is cut short", 4450, 500},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(z.zip.Read(row.offset, row.size), data.mid(row.offset, row.size));
  }
  EXPECT_TRUE(z.zip.Read(100, 0).isEmpty());
  EXPECT_TRUE(z.zip.Read(4500, 10).isEmpty());
  // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, an end that would pass for one inside the data.
  EXPECT_TRUE(z.zip.Read(0xFFFFFFF0u, 0x20).isEmpty());
}

// A range that ends at a chunk end must not touch the next chunk: garbage in
// that chunk leaves the read whole.
TEST(TDictZip, RangeEndingAtChunkEndDoesNotInflateTheNext) {
  const QByteArray data = sampleData(3000);
  QByteArray file = StarDictWriter::Dictzip(data, chunked());
  Opened probe(file);
  ASSERT_TRUE(probe.ok);
  // Chunk 1 starts at header + size of chunk 0.
  const QByteArray head = probe.zip.Read(0, 1);
  ASSERT_EQ(head, data.left(1));
  QBuffer b(&file);
  b.open(QIODevice::ReadOnly);
  QByteArray extra;
  quint32 time = 0;
  QString name;
  ASSERT_EQ(TDictZip::ReadHeader(&b, extra, time, name), TDictZip::kHeaderOk);
  // ReadHeader leaves b at the first compressed byte. Bytes 10 and 11 of the extra field hold
  // chunk 0's compressed size, low byte first.
  const qint64 chunk1 = b.pos() + quint8(extra[10]) + 256 * quint8(extra[11]);
  for (qint64 i = chunk1; i < chunk1 + 20; ++i) file[i] = char(0xFF);
  Opened damaged(file);
  ASSERT_TRUE(damaged.ok);
  EXPECT_EQ(damaged.zip.Read(900, 100), data.mid(900, 100));
  EXPECT_NE(damaged.zip.Read(900, 200), data.mid(900, 200));
}

TEST(TDictZip, HeaderPartsAndDamage) {
  const QByteArray data = sampleData(2500);
  StarDictWriter::Options full = chunked();
  full.withFileName = full.withComment = full.withHeaderCrc = true;
  const QByteArray good = StarDictWriter::Dictzip(data, chunked());
  // The extra field starts at byte 12, so the chunk length is at 18, the chunk count at 20 and the
  // sizes from 22 on. The patch at 20 claims 255 chunks where the table has sizes for 3.
  auto patched = [&](int at, QByteArray bytes) {
    QByteArray f = good;
    f.replace(at, bytes.size(), bytes);
    return f;
  };
  struct Row {
    const char *name;
    QByteArray file;
    bool opens;
  } rows[] = {
      {"plain dictzip", good, true},
      {"file name, comment and header CRC", StarDictWriter::Dictzip(data, full), true},
      {"wrong magic", patched(0, "\x1f\x8c"), false},
      {"no extra field", patched(3, QByteArray(1, '\0')), false},
      {"chunk length 0", patched(18, QByteArray(2, '\0')), false},
      {"more chunks than the field holds", patched(20, "\xff\x00"), false},
      {"cut inside the header", good.left(15), false},
      {"empty file", QByteArray(), false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    Opened z(row.file);
    EXPECT_EQ(z.ok, row.opens);
    if (row.opens) {
      EXPECT_EQ(z.zip.Read(1200, 300), data.mid(1200, 300));
    } else {
      EXPECT_TRUE(z.zip.Read(0, 10).isEmpty());
    }
  }
  TDictZip none;
  QString error;
  EXPECT_FALSE(none.SetStream(nullptr, &error));
  EXPECT_FALSE(error.isEmpty());
}

// Chunk sizes that point past the file give short reads, never reads past it.
TEST(TDictZip, ChunkTableBeyondTheFileReadsShort) {
  const QByteArray data = sampleData(2500);
  QByteArray file = StarDictWriter::Dictzip(data, chunked());
  file[22] = char(0xFF);  // first chunk's size
  file[23] = char(0xFF);
  Opened z(file.left(file.size() - 200));
  ASSERT_TRUE(z.ok);
  // Chunk 0 now claims 65535 bytes, which puts the start of chunk 2 beyond the file.
  EXPECT_TRUE(z.zip.Read(2400, 100).isEmpty());
  EXPECT_LE(z.zip.Read(0, 2500).size(), 2500);
}

}  // namespace
