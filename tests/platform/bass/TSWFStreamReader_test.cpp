/*
 * Checks the SWF reader against movies assembled byte by byte in memory, so that each header
 * field, tag and kind of damage is known exactly. The small helpers build on each other:
 * little-endian numbers form tags, and tags go behind a header to make a whole movie, deflated
 * when its signature and version call for it. The last test works on a real movie made by ffmpeg,
 * repacks it as a compressed one and requires the same sound from both. That movie is made once
 * for the suite and shared through static members.
 */
#include "platform/bass/TSWFStreamReader.h"

#include "platform/bass/Bass.h"

#include "support/AudioFixture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>

#include <sys/stat.h>

namespace {

// Low byte first. Bits above the sixteenth are dropped, so a count of 65535 still fits but a
// larger one would wrap.
QByteArray le16(int v) {
  QByteArray bytes(2, '\0');
  bytes[0] = char(v & 0xff);
  bytes[1] = char((v >> 8) & 0xff);
  return bytes;
}
QByteArray le32(quint32 v) { return le16(int(v & 0xffff)) + le16(int(v >> 16)); }

// zlib stream of the bytes (qCompress adds a 4-byte length in front).
QByteArray zlibOf(const QByteArray &bytes) { return qCompress(bytes).mid(4); }

// The code sits above a six-bit length: code 9 with "abc" gives 9 * 64 + 3 = 0x243, stored as 43
// 02. The data must stay under 63 bytes, because a length of 0x3f announces the long form.
QByteArray shortTag(int code, const QByteArray &data) {
  return le16((code << 6) | int(data.size())) + data;
}
// The long form is legal for short data too, which lets a test use it with only two bytes.
QByteArray longTag(int code, const QByteArray &data) {
  return le16((code << 6) | 0x3f) + le32(quint32(data.size())) + data;
}

// A movie with a RECT of nbits-wide fields, then rate and count, then the tags.
QByteArray movie(const char *signature, int version, int nbits, int rateFraction, int rateInteger,
                 int frames, const QByteArray &tags) {
  // Five bits hold the field width and four fields follow; adding 7 rounds up to whole bytes. A
  // width of 15 needs 65 bits, so 9 bytes; 31 needs 129 bits, so 17; 0 still takes one byte.
  const int rectBytes = (5 + 4 * nbits + 7) / 8;
  QByteArray body(rectBytes, '\0');
  // The width fills the top five bits of the first byte. The four fields themselves stay zero.
  body[0] = char(nbits << 3);
  body += char(rateFraction);
  body += char(rateInteger);
  body += le16(frames) + tags;
  // The length counts the eight leading bytes and the body before compression, so it is the same
  // for a plain and a compressed movie.
  const QByteArray length = le32(quint32(8 + body.size()));
  QByteArray head = QByteArray(signature) + char(version) + length;
  return head + (QByteArray(signature) == "CWS" && version >= 6 ? zlibOf(body) : body);
}

SwfHeader headerOf(const QByteArray &bytes, bool *ok) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  SwfHeader header;
  *ok = TSWFStreamReader::ReadHeader(buffer, &header);
  return header;
}

TEST(TSWFStreamReader, ReadsTheHeaderPlainAndCompressed) {
  struct Row {
    const char *name;
    QByteArray bytes;
    bool ok;
    int rateInteger, rateFraction, frames;
  };
  const QByteArray tags = shortTag(1, {}) + shortTag(0, {});
  // The fraction counts 256ths of a frame: 29 and 248 mean 29 + 248 / 256, about 29.97. In the row
  // cut in the rect, 20 bytes leave 12 of the rect's 17.
  const Row rows[] = {
      {"plain 12 fps", movie("FWS", 8, 15, 0, 12, 300, tags), true, 12, 0, 300},
      {"compressed 29.97", movie("CWS", 10, 15, 248, 29, 65535, tags), true, 29, 248, 65535},
      {"widest rect", movie("FWS", 6, 31, 0, 25, 7, tags), true, 25, 0, 7},
      {"empty rect", movie("CWS", 6, 0, 128, 1, 2, tags), true, 1, 128, 2},
      {"CWS before version 6 is stored", movie("CWS", 5, 15, 0, 15, 40, tags), true, 15, 0, 40},
      {"cut in the rect", movie("FWS", 8, 31, 0, 12, 1, {}).left(20), false, 0, 0, 0},
      {"cut in the header", QByteArray("FWS\x08"), false, 0, 0, 0},
      {"not a movie", QByteArray("GIF89a......................................"), false, 0, 0, 0},
      {"damaged zlib", QByteArray("CWS\x08\x40\0\0\0") + QByteArray(40, '\x55'), false, 0, 0, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    bool ok = false;
    const SwfHeader header = headerOf(row.bytes, &ok);
    EXPECT_EQ(ok, row.ok);
    // Rows that must fail stop here, so the zeros in their last columns are not compared.
    if (!ok) continue;
    EXPECT_EQ(header.rateInteger, row.rateInteger);
    EXPECT_EQ(header.rateFraction, row.rateFraction);
    EXPECT_EQ(header.frameCount, row.frames);
    TSWFStreamReader reader;
    ASSERT_TRUE(reader.LoadFromBytes(row.bytes));
    EXPECT_EQ(reader.Header().frameCount, row.frames);
    EXPECT_FALSE(reader.Truncated());
  }
}

TEST(TSWFStreamReader, HeaderOfACompressedMovieInflatesOnlyItsStart) {
  QByteArray big(4 * 1024 * 1024, '\0');
  quint32 seed = 1;
  // Pseudo-random bytes hardly compress, so the movie stays near 4 MiB and the buffer's position
  // shows how much was really read. With zeros the whole body would fit in the first chunk.
  for (char &c : big) c = char((seed = seed * 1103515245 + 12345) >> 24);
  QByteArray bytes = movie("CWS", 10, 15, 0, 12, 1, longTag(77, big));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  SwfHeader header;
  ASSERT_TRUE(TSWFStreamReader::ReadHeader(buffer, &header));
  EXPECT_EQ(header.rateInteger, 12);
  EXPECT_LT(buffer.pos(), 64 * 1024) << "read no more than a chunk of the body";
}

TEST(TSWFStreamReader, NeverInflatesBeyondTheDeclaredLength) {
  QByteArray bytes = movie("CWS", 10, 15, 0, 12, 1, longTag(77, QByteArray(1 << 20, '\0')));
  // Bytes 4 to 7 hold the declared length. The big tag's data starts at byte 27 of the inflated
  // movie and runs for 1 MiB, far past 200.
  bytes.replace(4, 4, le32(200));  // a lie: the body expands far beyond this
  TSWFStreamReader reader;
  ASSERT_TRUE(reader.LoadFromBytes(bytes));
  EXPECT_TRUE(reader.Truncated()) << "the big tag lies past the declared end";
  // A declared length close to 4 GiB makes the load itself fail with a message, unlike the short
  // one, which only marks the movie as truncated.
  bytes.replace(4, 4, le32(0xfffffff0u));
  QString error;
  EXPECT_FALSE(reader.LoadFromBytes(bytes, &error));
  EXPECT_FALSE(error.isEmpty());
}

// A movie path that names a FIFO is refused at once instead of waiting for a writer.
TEST(TSWFStreamReader, NonRegularFileIsRefusedWithoutWaiting) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath("movie.swf");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  // The load runs on its own thread so that this one can give up after five seconds.
  auto load = std::async(std::launch::async, [&] { return TSWFStreamReader().Load(fifo); });
  const bool returned = load.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  // Without a writer a blocked load would never return, and get() below would hang the whole test
  // run.
  if (!returned) {
    QFile writer(fifo);  // lets the blocked open go, so the test can end
    if (writer.open(QIODevice::WriteOnly)) writer.close();
  }
  EXPECT_FALSE(load.get());
  EXPECT_TRUE(returned) << "the open waited for a writer";
}

TEST(TSWFStreamReader, ListsTagsByFrameAndStopsAtDamage) {
  const QByteArray tags =
      shortTag(9, "abc") + shortTag(1, {}) + longTag(19, "xy") + shortTag(1, {}) + shortTag(0, {});
  TSWFStreamReader reader;
  ASSERT_TRUE(reader.LoadFromBytes(movie("FWS", 8, 15, 0, 12, 2, tags)));
  // Five tags went in and four are listed: the closing tag with code 0 is left out.
  ASSERT_EQ(reader.Tags().size(), 4);
  EXPECT_EQ(reader.Tags()[0].code, 9);
  EXPECT_EQ(reader.TagData(reader.Tags()[0]), "abc");
  EXPECT_EQ(reader.Tags()[2].code, 19);
  // Frames count from 0 and a tag with code 1 ends one, so the tag behind the first of these
  // belongs to frame 1.
  EXPECT_EQ(reader.Tags()[2].frame, 1);
  EXPECT_EQ(reader.TagData(reader.Tags()[2]), "xy");

  QByteArray cut = movie("FWS", 8, 15, 0, 12, 2, tags);
  // Nine bytes take the two empty tags (4), "xy" (2) and three of the long tag's four length
  // bytes.
  cut.chop(9);  // into the long tag's data
  // Damage among the tags does not fail the load; it shows only in Truncated(). The same reader is
  // used again, so the count below also proves that the earlier list was replaced.
  ASSERT_TRUE(reader.LoadFromBytes(cut));
  EXPECT_TRUE(reader.Truncated());
  EXPECT_EQ(reader.Tags().size(), 2);
}

class SwfSoundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    swf_ = MakeAudioFile("bass-sine500-22k-mp3-2s.swf",
                         {"-f", "lavfi", "-i", "sine=frequency=500:sample_rate=22050:duration=2",
                          "-c:a", "libmp3lame", "-b:a", "64k"});
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static QTemporaryDir *folder_;
  static QString swf_;
};

QTemporaryDir *SwfSoundTest::folder_ = nullptr;
QString SwfSoundTest::swf_;

// Measures the length by letting BASS decode the data from a file. The prescan walks all frames,
// so the length is counted and not estimated from the bit rate. Each call overwrites sound.mp3 in
// the folder.
double mp3Seconds(const QByteArray &mp3, const QString &folder) {
  const QString path = folder + "/sound.mp3";
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(mp3);
  file.close();
  const HSTREAM stream =
      BASS_StreamCreateFile(path, 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
  const double seconds =
      BASS_ChannelBytes2Seconds(stream, BASS_ChannelGetLength(stream, BASS_POS_BYTE));
  BASS_StreamFree(stream);
  return seconds;
}

TEST_F(SwfSoundTest, SoundStreamIsTheSameFromPlainAndCompressedMovies) {
  ASSERT_FALSE(swf_.isEmpty()) << "ffmpeg could not make the movie";
  QFile file(swf_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray plain = file.readAll();
  // The repacking below relies on the fixed offsets of an uncompressed movie.
  ASSERT_TRUE(plain.startsWith("FWS"));
  // The length bytes are copied unchanged, since they describe the inflated size; everything from
  // byte 8 on is deflated.
  const QByteArray compressed =
      "CWS" + QByteArray(1, '\x0a') + plain.mid(4, 4) + zlibOf(plain.mid(8));

  TSWFStreamReader fromPlain;
  ASSERT_TRUE(fromPlain.LoadFromBytes(plain));
  SwfSoundStreamHead head;
  ASSERT_TRUE(fromPlain.SoundStreamHead(&head));
  // The movie was encoded as MP3 from a mono tone at 22050 Hz, and these fields must say so.
  EXPECT_EQ(head.compression, 2);
  EXPECT_EQ(head.rateIndex, 2);
  EXPECT_FALSE(head.stereo);
  const QByteArray mp3 = fromPlain.SoundStreamMp3();
  // Without LAME's tag the encoder delay and padding stay in.
  EXPECT_NEAR(mp3Seconds(mp3, folder_->path()), 2.0, 0.1);

  const QString cws = folder_->filePath("tone-cws.swf");
  QFile out(cws);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(compressed);
  // Closing flushes the data before the reader opens the same path.
  out.close();
  TSWFStreamReader fromCompressed;
  ASSERT_TRUE(fromCompressed.Load(cws));
  EXPECT_EQ(fromCompressed.Header().frameCount, fromPlain.Header().frameCount);
  EXPECT_EQ(fromCompressed.Header().rateInteger, fromPlain.Header().rateInteger);
  EXPECT_EQ(fromCompressed.SoundStreamMp3(), mp3);
}

}  // namespace
