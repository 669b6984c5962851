/*
 * Checks what the reader learns from a whole stream: the tags around the audio, the first
 * confirmed frame, the Xing header, the duration and the encoder mark. Streams are put together in
 * memory from repeated 417-byte frames, hand-built tags and damaged variants of them, then read
 * once through readBytes, after which the tests question the reader. A stream without audio still
 * counts as read, with the result reset; only a device that fails or cannot seek makes the reading
 * itself fail.
 */
#include "export/mpeg/TMPEGaudio.h"

#include "Mp3TestStreams.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz: 417-byte frames of 1152 samples.
constexpr MpegHeaderBytes kHeader128k{0xFF, 0xFB, 0x90, 0x00};
constexpr int kFrameBytes = 417;

QByteArray frames(int count) { return RepeatedFrame(kHeader128k, kFrameBytes, count); }

// Appends the lowest bytes of value, highest first: bigEndian(4, 3) gives 00 00 04. At most 4
// bytes may be asked for, as a larger shift exceeds the 32-bit value.
QByteArray bigEndian(quint32 value, int bytes) {
  QByteArray out;
  for (int i = bytes - 1; i >= 0; --i) out.append(char((value >> (8 * i)) & 0xFF));
  return out;
}

// An ID3v2 tag of the given version around ready-made frames.
QByteArray id3Tag(int version, const QByteArray &content) {
  // The tag size is stored as four bytes of 7 bits each and leaves out the 10-byte tag header: 200
  // bytes of content become 00 00 01 48 in hex, 1 x 128 + 72.
  QByteArray size;
  for (int shift = 21; shift >= 0; shift -= 7) size.append(char((content.size() >> shift) & 0x7F));
  return QByteArray("ID3") + char(version) + '\0' + '\0' + size + content;
}

// A frame of version 2.3 (4-letter id, 32-bit size, two flag bytes).
QByteArray frame23(const QByteArray &id, const QByteArray &content, quint8 flags2 = 0) {
  return id + bigEndian(quint32(content.size()), 4) + '\0' + char(flags2) + content;
}

struct Read {
  bool ok = false;
  TMPEGaudio reader;
};

// The buffer is gone when this returns, so the tests may ask only for what the reader has kept.
Read readBytes(const QByteArray &bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  Read read;
  read.ok = read.reader.ReadFromStream(buffer);
  return read;
}

// Streams that hold no acceptable frame, or barely one, leave the reader reset
// or invalid; none makes it read outside the stream.
TEST(TMPEGaudioTest, FindsTheFirstFrameOnlyWhereASecondFollows) {
  const QByteArray junk(2000, 'j');
  QByteArray oversizedTag = id3Tag(3, {});
  oversizedTag[6] = 0x7F;  // claims about 256 MB
  struct Row {
    const char *name;
    QByteArray bytes;
    bool found;
    qint64 firstFrame;
    bool valid;
  };
  // A header counts only when another stands where its frame ends, so a lone frame is not found.
  // The oversized tag is not skipped as a tag; its 10 header bytes are passed over as junk and the
  // first frame lies at 10. Found and valid differ for short audio: 3 x 1152 / 44100 = 0.078 s is
  // found but not valid, 4 frames are both.
  const Row rows[] = {
      {"empty", {}, false, 0, false},
      {"fewer than 10 bytes", frames(1).left(8), false, 0, false},
      {"one frame", frames(1), false, 0, false},
      {"one frame, then zeros", frames(1) + QByteArray(4000, '\0'), false, 0, false},
      {"free format", RepeatedFrame({0xFF, 0xFB, 0x00, 0x00}, kFrameBytes, 20), false, 0, false},
      {"0xFF bytes only", QByteArray(10000, '\xFF'), false, 0, false},
      {"an ID3v2 tag only", Mp3Fixtures::id3v2Tag(false), false, 0, false},
      {"tag larger than the stream: no tag", oversizedTag + frames(20), true, 10, true},
      // The first frame lies in the first window's second half: it is found
      // with its successor in the next window.
      {"2000 bytes of junk first", junk + frames(30), true, 2000, true},
      {"3 frames last 0.078 s", frames(3), true, 0, false},
      {"4 frames last 0.104 s", frames(4), true, 0, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const Read read = readBytes(row.bytes);
    // True even for an empty stream: finding no audio is a result, not a read error.
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.reader.FirstFrame().found, row.found);
    EXPECT_EQ(read.reader.FirstFrameOffset(), row.firstFrame);
    EXPECT_EQ(read.reader.IsValid(), row.valid);
    if (!row.found) {
      EXPECT_EQ(read.reader.GetDuration(), 0);
      EXPECT_EQ(read.reader.StreamLength(), 0) << "reset";
    }
  }
}

TEST(TMPEGaudioTest, ReadErrorsAndSequentialDevicesFail) {
  // The device claims 100000 bytes, so the failure comes from the read and not from a stream too
  // short to try.
  FailingDevice failing(100000);
  TMPEGaudio reader;
  EXPECT_FALSE(reader.ReadFromStream(failing));
  EXPECT_FALSE(reader.FirstFrame().found);

  // The data is good audio; only the claim to be sequential can make this reading fail.
  struct SequentialBuffer : QBuffer {
    bool isSequential() const override { return true; }
  } sequential;
  sequential.setData(frames(20));
  sequential.open(QIODevice::ReadOnly);
  EXPECT_FALSE(reader.ReadFromStream(sequential));
}

// Only the ID3v2 tag's size, its size frame and the bytes the tags take at
// the end matter to the reader.
TEST(TMPEGaudioTest, ReadsTheTagsAroundTheAudio) {
  const QByteArray audio = frames(40);
  const QByteArray id3v1 = Mp3Fixtures::id3v1Tag();
  const QByteArray lyrics = Mp3Fixtures::lyrics3Block();
  QByteArray badDigits = lyrics;
  // A Lyrics3 block ends in six size digits and a 9-byte end mark, so the digits start 15 bytes
  // before its end. The replacements keep the block's length.
  badDigits.replace(lyrics.size() - 15, 6, "00x100");
  QByteArray tooLong = lyrics;
  tooLong.replace(lyrics.size() - 15, 6, "999999");
  QByteArray noBegin = lyrics;
  noBegin.replace(0, 11, "LYRICSBEGIX");
  // Version 2.2 frames have a 3-letter id, a 3-byte size and no flags. The title frame stands
  // first so that the walk has to step over it. The literal is split after \0 because digits
  // directly behind it would be read as part of an octal escape.
  const QByteArray v22 = id3Tag(2, QByteArray("TT2") + bigEndian(4, 3) + QByteArray("\0Abc", 4) +
                                       "TSI" + bigEndian(4, 3) +
                                       QByteArray("\0"
                                                  "777",
                                                  4));
  struct Row {
    const char *name;
    QByteArray head;
    QByteArray tail;
    qint64 statedSize;
    qint64 tailBytes;  // taken at the end
  };
  // The stated size is the number in the tag's size frame, 0 when none is usable. In the row
  // running past the tag the size is cut to what is left: two flag bytes, the encoding byte and
  // the text 5. A Lyrics3 block that is refused leaves only the 128 bytes of ID3v1 as tail.
  const Row rows[] = {
      {"ID3v2.3 with a size frame", Mp3Fixtures::id3v2Tag(false), {}, 12345, 0},
      {"ID3v2.4 with a footer", Mp3Fixtures::id3v2Tag(true), {}, 12345, 0},
      {"ID3v2.2 with a size frame", v22, {}, 777, 0},
      {"UTF-16 size frame",
       id3Tag(3, frame23("TSIZ", QByteArray("\x01\xFF\xFE"
                                            "4\0"
                                            "2\0",
                                            7))),
       {},
       42,
       0},
      {"compressed size frame skipped",
       id3Tag(3, frame23("TSIZ",
                         QByteArray("\0"
                                    "42",
                                    3),
                         0x80)),
       {},
       0,
       0},
      {"size frame not a number",
       id3Tag(3, frame23("TSIZ", QByteArray("\0"
                                            "4x",
                                            3))),
       {},
       0,
       0},
      {"frame walk stops at a lower-case id",
       id3Tag(3, frame23("txxx", "a") + frame23("TSIZ", QByteArray("\0"
                                                                   "42",
                                                                   3))),
       {},
       0,
       0},
      {"size frame running past the tag",
       id3Tag(3, "TSIZ" + bigEndian(0xFFFFFFFF, 4) +
                     QByteArray("\0\0\0"
                                "5\0",
                                5)),
       {},
       5,
       0},
      {"ID3v1", {}, id3v1, 0, 128},
      {"Lyrics3 alone", {}, lyrics, 0, lyrics.size()},
      {"Lyrics3 and ID3v1", {}, lyrics + id3v1, 0, lyrics.size() + 128},
      {"Lyrics3 size not decimal", {}, badDigits + id3v1, 0, 128},
      {"Lyrics3 size before the stream start", {}, tooLong + id3v1, 0, 128},
      {"Lyrics3 without its begin mark", {}, noBegin + id3v1, 0, 128},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QByteArray bytes = row.head + audio + row.tail;
    const Read read = readBytes(bytes);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.reader.ID3v2().Size(), row.head.size());
    EXPECT_EQ(read.reader.FirstFrameOffset(), row.head.size());
    EXPECT_EQ(read.reader.Id3v2StatedSize(), row.statedSize);
    EXPECT_EQ(read.reader.AudioEnd(), bytes.size() - row.tailBytes);
    // This size includes a recognised Lyrics3 block, even where no ID3v1 tag follows it.
    EXPECT_EQ(read.reader.ID3v1().GetTagSize(), row.tailBytes);
    // A block that is not recognised counts as audio.
    const qint64 audioBytes = bytes.size() - row.tailBytes - row.head.size();
    EXPECT_DOUBLE_EQ(read.reader.GetDuration(), audioBytes * 8 / 128000.0);
  }
}

// The Xing header's fields sit at fixed offsets after the side information;
// the average bit rate comes from its byte and frame counts.
TEST(TMPEGaudioTest, XingHeaderGivesDurationAndAverageBitRate) {
  QByteArray stream = frames(50);
  // The value 15 sets all four flags: frame count, byte count, the 100-byte seek table and the
  // scale. The counts claim 1000 frames where the stream holds 50, so a duration taken from the
  // stream's length would fail the test.
  QByteArray xing = "Xing" + bigEndian(15, 4) + bigEndian(1000, 4) + bigEndian(1000 * 200, 4);
  xing += QByteArray(100, '\0') + bigEndian(57, 4) + "LAME3.99";
  // 36 is the 4-byte header plus 32 bytes of side information in MPEG-1 stereo. The 128 bytes
  // written fit inside the first frame, so the next header stays intact.
  stream.replace(36, xing.size(), xing);
  const Read read = readBytes(stream);
  ASSERT_TRUE(read.ok);
  const MpegVbrHeader &vbr = read.reader.VbrHeader();
  EXPECT_TRUE(vbr.found);
  EXPECT_EQ(vbr.frames, 1000u);
  EXPECT_EQ(vbr.bytes, 200000u);
  EXPECT_EQ(vbr.scale, 57);
  EXPECT_EQ(vbr.vendor, "LAME3.99");
  EXPECT_TRUE(read.reader.FirstFrame().xing);
  EXPECT_DOUBLE_EQ(read.reader.GetDuration(), 1000 * 1152 / 44100.0);
  EXPECT_EQ(read.reader.GetBitRate(), 61);  // 200 bytes a frame: 200 x 44100 / 144
}

TEST(TMPEGaudioTest, EncoderMarkIsSearchedBackwardsWithinTheLimit) {
  const auto windowWith = [](const QByteArray &mark, int fromEnd) {
    QByteArray window(TMPEGaudio::kWindowBytes, '\0');
    // Places the mark fromEnd bytes before the last position where 8 bytes still fit; 0 makes an
    // 8-byte mark end with the window.
    window.replace(window.size() - 8 - fromEnd, mark.size(), mark);
    return window;
  };
  struct Row {
    const char *name;
    QByteArray window;
    int limit;
    QString mark;
  };
  // The limit is how far the search may go back from that last position, inclusive: 500 is found,
  // 501 is not. A limit larger than the window must stop at its start. LAME marks come back with
  // their version, 8 characters, GOGO as 4 letters only.
  const Row rows[] = {
      {"LAME at the end", windowWith("LAME3.10", 0), 0, "LAME3.10"},
      {"LAME at the limit", windowWith("LAME3.98", 500), 500, "LAME3.98"},
      {"LAME past the limit", windowWith("LAME3.98", 501), 500, ""},
      {"GOGO", windowWith("GOGO-no-coda", 40), 100, "GOGO"},
      {"window shorter than the limit", QByteArray("LAME3.97"), 3450, "LAME3.97"},
      {"nothing", QByteArray(100, 'x'), 3450, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TMPEGaudio::SearchEncoderMark(row.window, row.limit), row.mark);
  }
}

}  // namespace
