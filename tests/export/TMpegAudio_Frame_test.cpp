#include "export/mpeg/TMpegAudio_Frame.h"

#include "Mp3TestStreams.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Mp3Fixtures::Id3v2;
using Mp3Fixtures::Recipe;
using Mp3Fixtures::VbrFrame;

class TMpegAudio_FrameTest : public ::testing::Test {
 protected:
  QString pathOf(const QString &name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

int samplesPerFrame(int rate) { return rate >= 32000 ? 1152 : 576; }

// Generated streams against ffprobe, which lists every audio frame's offset
// but skips an Info, Xing or VBRI frame: the reader lists that frame too, and
// never the last frame, after which no header follows.
TEST_F(TMpegAudio_FrameTest, ReadsGeneratedStreamsFrameByFrame) {
  struct Row {
    const char *name;
    Recipe recipe;
    const char *vbrKind;  // "" without a Xing or VBRI header
  };
  const Row rows[] = {
      {"44.1 kHz stereo CBR 128, bare", {.kbps = 128}, ""},
      {"44.1 kHz joint CBR 192, Info frame, ID3v2",
       {.mode = LameMode::JointStereo,
        .kbps = 192,
        .vbrFrame = VbrFrame::Lame,
        .id3v2 = Id3v2::Plain},
       ""},
      {"48 kHz stereo CBR 320, ID3v2 with footer, ID3v1",
       {.rate = 48000,
        .mode = LameMode::Stereo,
        .kbps = 320,
        .id3v2 = Id3v2::Footer,
        .id3v1 = true},
       ""},
      {"32 kHz mono CBR 64, Lyrics3 and ID3v1",
       {.rate = 32000, .channels = 1, .kbps = 64, .id3v1 = true, .lyrics3 = true},
       ""},
      {"22.05 kHz mono VBR, Xing, ID3v2 and ID3v1",
       {.rate = 22050,
        .channels = 1,
        .kbps = 0,
        .vbrFrame = VbrFrame::Lame,
        .id3v2 = Id3v2::Plain,
        .id3v1 = true},
       "Xing"},
      {"44.1 kHz VBR, Xing, every tag",
       {.kbps = 0,
        .vbrFrame = VbrFrame::Lame,
        .id3v2 = Id3v2::Footer,
        .id3v1 = true,
        .lyrics3 = true},
       "Xing"},
      {"44.1 kHz VBR, VBRI",
       {.kbps = 0, .vbrFrame = VbrFrame::Vbri, .id3v2 = Id3v2::Plain},
       "VBRI"},
      {"24 kHz stereo CBR 64 with CRC, ID3v1",
       {.rate = 24000, .kbps = 64, .crc = true, .id3v1 = true},
       ""},
      {"11.025 kHz mono CBR 32, Info frame",
       {.rate = 11025, .channels = 1, .kbps = 32, .vbrFrame = VbrFrame::Lame},
       ""},
      {"8 kHz mono CBR 8", {.rate = 8000, .channels = 1, .kbps = 8}, ""},
      {"44.1 kHz VBR without a tag frame", {.kbps = 0}, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const Recipe &recipe = row.recipe;
    QString error;
    const ProbedMp3 fixture =
        MakeProbedMp3(recipe, pathOf(QString("row%1.mp3").arg(&row - rows)), &error);
    ASSERT_FALSE(fixture.path.isEmpty()) << error.toStdString();
    QFile file(fixture.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TMpegAudio_Frame reader;
    ASSERT_TRUE(reader.ReadFromStream(file));
    EXPECT_TRUE(reader.IsValid());

    EXPECT_EQ(reader.ID3v2().Size(), fixture.mp3.audioStart);
    EXPECT_EQ(reader.Id3v2StatedSize(), recipe.id3v2 == Id3v2::None ? 0 : 12345);
    EXPECT_EQ(reader.FirstFrameOffset(), fixture.mp3.audioStart);
    EXPECT_EQ(reader.AudioEnd(), fixture.mp3.audioEnd);
    const MpegFrame &first = reader.FirstFrame();
    EXPECT_EQ(first.SampleRate(), recipe.rate);
    EXPECT_EQ(first.channelMode == MpegFrame::kMono, recipe.channels == 1);
    EXPECT_EQ(first.protection, recipe.crc);
    EXPECT_EQ(reader.VbrHeader().kind, QByteArray(row.vbrKind));
    EXPECT_EQ(reader.EncoderMark(), "LAME3.10") << "LAME marks its frames' spare bytes";

    // FFmpeg knows no Lyrics3 block: it hands its bytes on as one more packet.
    QList<qint64> audioFrames;
    for (qint64 at : fixture.probe.packetPositions) {
      if (at < fixture.mp3.audioEnd) audioFrames.append(at);
    }
    const double frameSeconds = double(samplesPerFrame(recipe.rate)) / recipe.rate;
    const double probedSeconds = audioFrames.size() * frameSeconds;
    if (recipe.kbps > 0) {
      EXPECT_EQ(reader.GetBitRate(), recipe.kbps);
      // Bytes at the bit rate: the Info frame counts as audio.
      const double audioBytes = double(fixture.mp3.audioEnd - fixture.mp3.audioStart);
      EXPECT_DOUBLE_EQ(reader.GetDuration(), audioBytes * 8 / (recipe.kbps * 1000));
      EXPECT_NEAR(reader.GetDuration(), probedSeconds, 2 * frameSeconds);
    } else if (*row.vbrKind) {
      EXPECT_NEAR(reader.GetDuration(), probedSeconds, frameSeconds);
      EXPECT_GE(reader.GetBitRate(), 8);
      EXPECT_LE(reader.GetBitRate(), 320);
    }

    reader.BuildFrameIndex(file);
    QList<qint64> expected = audioFrames;
    if (recipe.vbrFrame != VbrFrame::None) expected.prepend(fixture.mp3.audioStart);
    const qint64 lastFrame = expected.takeLast();
    EXPECT_EQ(reader.FrameOffsets(), expected);
    ASSERT_FALSE(reader.FrameOffsets().isEmpty());
    EXPECT_EQ(reader.FrameOffsets().last() + reader.LastFrameLength(), lastFrame);

    QBuffer memory;
    memory.setData(fixture.mp3.bytes);
    ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
    EXPECT_EQ(CountMpegFrames(memory), expected.size()) << "from memory";
  }
}

// The sentence export probes a source by copying its first 2 s of frames and
// counting them: 77 frames start within 2 s at 44.1 kHz (1152 samples each).
TEST_F(TMpegAudio_FrameTest, CountsTheFramesOfATwoSecondExtract) {
  QString error;
  const ProbedMp3 fixture = MakeProbedMp3({.seconds = 10}, pathOf("ten.mp3"), &error);
  ASSERT_FALSE(fixture.path.isEmpty()) << error.toStdString();
  const QList<qint64> &frames = fixture.probe.packetPositions;
  ASSERT_GT(frames.size(), 110);
  struct Row {
    const char *name;
    int firstFrame;
    int frameCount;
  };
  const Row rows[] = {{"from the start", 0, 77}, {"from frame 30", 30, 76}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const qint64 from = frames[row.firstFrame];
    QBuffer extract;
    extract.setData(fixture.mp3.bytes.mid(from, frames[row.firstFrame + row.frameCount] - from));
    ASSERT_TRUE(extract.open(QIODevice::ReadOnly));
    EXPECT_EQ(CountMpegFrames(extract), row.frameCount - 1) << "all but the last";
  }
}

// Junk of any length before the first frame (an unknown tag, a damaged
// start): the search tries every offset once, so the first frame and all that
// follow are listed where ffprobe finds them. ffprobe passes over the Info
// frame at the very start (and lists it after junk); the reader lists it.
TEST_F(TMpegAudio_FrameTest, FindsTheFirstFrameAfterJunkOfAnyLength) {
  QString error;
  const Mp3Fixtures::Mp3 clean = Mp3Fixtures::make({.vbrFrame = VbrFrame::Lame}, &error);
  ASSERT_FALSE(clean.bytes.isEmpty()) << error.toStdString();
  const auto expectedFor = [&](const Mp3Fixtures::Probe &probe, qint64 infoFrame) {
    QList<qint64> offsets = probe.packetPositions;
    if (offsets.value(0) != infoFrame) offsets.prepend(infoFrame);
    offsets.removeLast();  // no header follows the last frame
    return offsets;
  };
  const QList<int> probedLengths = {0, 1, 1729, 1730, 1731, 2500, 3457, 3458, 3459, 5187, 10000};
  for (int junk : probedLengths) {
    SCOPED_TRACE(junk);
    const QByteArray bytes = QByteArray(junk, '\0') + clean.bytes;
    const QString path = pathOf(QString("junk%1.mp3").arg(junk));
    ASSERT_TRUE(Mp3Fixtures::save(path, bytes));
    const Mp3Fixtures::Probe probe = Mp3Fixtures::probe(path);
    ASSERT_TRUE(probe.ok);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TMpegAudio_Frame reader;
    ASSERT_TRUE(reader.ReadFromStream(file));
    EXPECT_EQ(reader.FirstFrameOffset(), junk);
    reader.BuildFrameIndex(file);
    EXPECT_EQ(reader.FrameOffsets(), expectedFor(probe, junk));
  }

  // Every other length, against the clean stream's frames moved along.
  const QString cleanPath = pathOf("clean.mp3");
  ASSERT_TRUE(Mp3Fixtures::save(cleanPath, clean.bytes));
  const Mp3Fixtures::Probe cleanProbe = Mp3Fixtures::probe(cleanPath);
  ASSERT_TRUE(cleanProbe.ok);
  const QList<qint64> cleanOffsets = expectedFor(cleanProbe, 0);
  int wrong = 0;
  for (int junk = 0; junk <= 10000 && wrong < 5; ++junk) {
    QBuffer stream;
    stream.setData(QByteArray(junk, '\0') + clean.bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    TMpegAudio_Frame reader;
    ASSERT_TRUE(reader.ReadFromStream(stream));
    reader.BuildFrameIndex(stream);
    QList<qint64> expected = cleanOffsets;
    for (qint64 &at : expected) at += junk;
    if (reader.FrameOffsets() != expected) {
      ++wrong;
      ADD_FAILURE() << "junk of " << junk << " bytes: first frame at " << reader.FirstFrameOffset()
                    << ", " << reader.FrameOffsets().size() << " frames listed, " << expected.size()
                    << " expected";
    }
  }
}

// Damage inside the audio: the walk resynchronises within the first half of a
// window and otherwise stops; it never reads past the stream.
TEST_F(TMpegAudio_FrameTest, WalksThroughDamagedStreams) {
  QString error;
  const ProbedMp3 fixture = MakeProbedMp3({.seconds = 3}, pathOf("three.mp3"), &error);
  ASSERT_FALSE(fixture.path.isEmpty()) << error.toStdString();
  const QByteArray &whole = fixture.mp3.bytes;
  const QList<qint64> &frames = fixture.probe.packetPositions;
  const auto shifted = [&](int from, qint64 by) {
    QList<qint64> offsets;
    for (int i = from; i < frames.size() - 1; ++i) offsets.append(frames[i] + by);
    return offsets;
  };
  const QByteArray junk700(700, 'j');
  const QByteArray junk2000(2000, 'j');
  struct Row {
    const char *name;
    QByteArray bytes;
    QList<qint64> offsets;
  };
  const Row rows[] = {
      {"cut inside frame 40", whole.left(frames[40] + 100), frames.mid(0, 40)},
      {"cut inside frame 40's header", whole.left(frames[40] + 2), frames.mid(0, 39)},
      // Frame 19 has junk after it, so it is passed over; frame 20 lies 1117
      // bytes into frame 19's window.
      {"700 bytes of junk after frame 19", whole.left(frames[20]) + junk700 + whole.mid(frames[20]),
       frames.mid(0, 19) + shifted(20, junk700.size())},
      {"2000 bytes of junk after frame 19: beyond the window's first half",
       whole.left(frames[20]) + junk2000 + whole.mid(frames[20]), frames.mid(0, 19)},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QBuffer stream;
    stream.setData(row.bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    TMpegAudio_Frame reader;
    ASSERT_TRUE(reader.ReadFromStream(stream));
    reader.BuildFrameIndex(stream);
    EXPECT_EQ(reader.FrameOffsets(), row.offsets);
  }
}

}  // namespace
