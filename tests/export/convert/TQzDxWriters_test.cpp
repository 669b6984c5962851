#include "export/convert/EngineBlockRouter.h"
#include "export/convert/TLameCoder.h"
#include "export/convert/TMP3DirectSave.h"
#include "export/convert/TQzDxEmptySrtWriter.h"
#include "export/convert/TQzDxMp3Write_1file_Extract.h"
#include "export/convert/TQzDxMp3Writer.h"
#include "export/convert/TQzDxWaveWriter.h"
#include "platform/dshow/Uuids.h"

#include "ConvertTestKit.h"
#include "support/Mp3Fixtures.h"
#include "support/SpokenLesson.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 16-bit PCM of a 440 Hz tone.
QByteArray tone(int rate, int channels, double seconds) {
  QByteArray pcm;
  for (int i = 0; i < int(rate * seconds); ++i) {
    const auto value = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    for (int c = 0; c < channels; ++c) pcm.append(reinterpret_cast<const char *>(&value), 2);
  }
  return pcm;
}

TEST(TQzDxWaveWriter, WritesAHeaderWithNoDataAndRefusesOtherTypes) {
  QTemporaryDir dir;
  const QString path = dir.filePath("empty.wav");
  {
    TQzDxWaveWriter writer;
    writer.SetOutputFile(path);
    const CMediaType type = PcmMediaType(44100, 2, 16);
    ASSERT_EQ(writer.SetMediaType(&type), S_OK);
    EXPECT_EQ(writer.EndOfStream(), S_OK);
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  ASSERT_EQ(bytes.size(), 18 + 28);  // the format block as it is, and 28 bytes
  EXPECT_TRUE(bytes.startsWith("RIFF"));
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 38u);
  EXPECT_EQ(bytes.mid(38, 4), "data");
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 42), 0u);
  EXPECT_TRUE(ConvertTestKit::WavData(path).isEmpty());

  TQzDxWaveWriter refusing;
  CMediaType compressed;
  compressed.majortype = MEDIATYPE_Audio;
  EXPECT_EQ(refusing.SetMediaType(&compressed), TQzDxWriter_Base::kTypeRefused);
  EXPECT_EQ(refusing.SetMediaType(nullptr), E_POINTER);
}

TEST(TQzDxMp3Writer, SilenceIsWrittenToTheSample) {
  struct Row {
    qint32 ms;
    qint64 bytes;
  };
  // 44100 Hz stereo 16-bit: 44.1 samples of 4 bytes a millisecond, to the nearest sample.
  const Row rows[] = {{0, 0}, {1, 44 * 4}, {26, 1147 * 4}, {27, 1191 * 4}, {1000, 44100 * 4}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.ms);
    TLameCoder coder;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TQzDxMp3Writer_1File writer;
    writer.Setup({&coder, &out, 0, 0, true, true});
    const CMediaType type = PcmMediaType(44100, 2, 16);
    ASSERT_EQ(writer.SetMediaType(&type), S_OK);
    ASSERT_GT(writer.ChunkBytes(), 0);
    writer.AppendSilenceMs(row.ms);
    EXPECT_EQ(writer.TotalBytes(), row.bytes);
  }
}

TEST(TQzDxMp3Writer, KeepsTheLengthOfSpeechBelow32kHz) {
  // LAME gets the real rate and resamples to the MP3 rate mapped from it.
  QTemporaryDir dir;
  const QString path = dir.filePath("speech.mp3");
  {
    TQzDxMp3Writer writer;
    writer.SetOutputFile(path);
    const CMediaType type = PcmMediaType(22050, 1, 16);
    ASSERT_EQ(writer.SetMediaType(&type), S_OK);
    const QByteArray pcm = tone(22050, 1, 3.0);
    writer.Write(pcm.constData(), pcm.size(), 0);
    writer.EndOfStream();
  }
  const Mp3Fixtures::Probe probe = Mp3Fixtures::probe(path);
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.sampleRate, 32000);
  EXPECT_NEAR(probe.durationSeconds, 3.0, 0.1);

  EXPECT_EQ(TLameCoder::MappedMp3Rate(8000), 32000);
  EXPECT_EQ(TLameCoder::MappedMp3Rate(32000), 32000);
  EXPECT_EQ(TLameCoder::MappedMp3Rate(32001), 44100);
  EXPECT_EQ(TLameCoder::MappedMp3Rate(48000), 48000);
  EXPECT_EQ(TLameCoder::MappedMp3Rate(96000), 48000);
}

// Silent frames of 32 kbit/s in three formats: 1152 samples at 44.1 and
// 48 kHz (MPEG-1), 576 at 22.05 kHz (MPEG-2).
const QByteArray kSilent44k = QByteArray("\xFF\xFB\x10\x00", 4) + QByteArray(100, '\0');
const QByteArray kSilent48k = QByteArray("\xFF\xFB\x14\x00", 4) + QByteArray(92, '\0');
const QByteArray kSilent22k = QByteArray("\xFF\xF3\x40\x00", 4) + QByteArray(100, '\0');

TEST(TMP3DirectSave, CountsSilentFramesOfTheirOwnLengthToTheNearest) {
  const struct {
    const QByteArray &unit;
    qint64 ms, frames;
  } rows[] = {
      {kSilent44k, 13, 0},   {kSilent44k, 14, 1},   {kSilent44k, 1000, 38}, {kSilent48k, 1000, 42},
      {kSilent48k, 300, 13}, {kSilent22k, 700, 27}, {kSilent22k, 1000, 38},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(
        QString("%1 ms, header %2").arg(row.ms).arg(row.unit.left(4).toHex()).toStdString());
    QBuffer out, unit;
    out.open(QIODevice::ReadWrite);
    unit.setData(row.unit);
    unit.open(QIODevice::ReadOnly);
    TMP3DirectSave saver;
    saver.SetStreams(&out, &unit);
    EXPECT_EQ(saver.FramesForMs(row.ms), row.frames);
    saver.AppendSilenceMs(row.ms);
    EXPECT_EQ(out.size(), row.frames * row.unit.size());
  }
}

// A file's silence before its sentence counts the silent frames that lead the
// copy in; at a file's two ends the decoder's delay of 529 samples (12 ms at
// 44.1 kHz) takes a frame less before and needs one more after.
TEST(TMP3DirectSave, SilencesAtTheEndsOfFiles) {
  const QByteArray leadIn = QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(413, '\0');
  const QByteArray sounding = QByteArray("\xFF\xFB\x90\x00", 4) + QByteArray(413, '\xFF');
  const struct {
    const char *name;
    bool files;
    qint64 beforeMs, afterMs;
    int leadInFrames;
    qint64 framesBefore, framesAfter;
  } rows[] = {
      {"pieces of one file", false, 1000, 1000, 0, 38, 38},
      {"a file of its own", true, 1000, 1000, 0, 38, 39},
      {"led in by two frames", true, 1000, 1000, 2, 36, 39},
      {"led in by more than the silence asked", true, 20, 20, 2, 0, 1},
      {"no silence asked", true, 0, 0, 2, 0, 0},
      {"a file of its own, 48 kHz", true, 300, 2500, 0, 12, 105},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const QByteArray &silent = QByteArray(row.name).contains("48") ? kSilent48k : kSilent44k;
    QBuffer out, unit;
    out.open(QIODevice::ReadWrite);
    unit.setData(silent);
    unit.open(QIODevice::ReadOnly);
    TMP3DirectSave saver;
    saver.SetStreams(&out, &unit);
    saver.SectionsAreFiles = row.files;
    saver.AppendLeadingSilenceMs(row.beforeMs);
    EXPECT_EQ(out.size(), 0) << "the silence before waits for its section";
    QByteArray section;
    for (int i = 0; i < row.leadInFrames; ++i) section += leadIn;
    section += sounding;
    ASSERT_TRUE(saver.WriteSection(section.constData(), section.size(), 1.0));
    EXPECT_EQ(saver.SectionStart(0), row.framesBefore * silent.size());
    saver.AppendSilenceMs(row.afterMs);
    EXPECT_EQ(out.size(), (row.framesBefore + row.framesAfter) * silent.size() + section.size());
  }
}

TEST(TQzDxMp3Write_1file_Extract, DirectModeCopiesFramesAndEndsWithOneSilence) {
  QBuffer out, unit;
  out.open(QIODevice::ReadWrite);
  unit.open(QIODevice::ReadWrite);
  unit.write(QByteArray("\xFF\xFB\x10\x00", 4) + QByteArray(100, '\0'));
  TMP3DirectSave saver;
  saver.SetStreams(&out, &unit);
  saver.BaseOffset = 1000;
  TQzDxMp3Write_1file_Extract writer;
  writer.Setup({nullptr, &out, 27, 1000, true, true});
  writer.SetDirectSave(&saver);
  writer.SetDirectMode(true);
  CMediaType mp3;
  mp3.majortype = MEDIATYPE_Audio;
  ASSERT_EQ(writer.SetMediaType(&mp3), S_OK);
  EXPECT_EQ(out.size(), 0) << "the silence before, one frame, comes with the first frames";
  writer.Write("frame bytes", 11, 1.5);
  EXPECT_EQ(out.size(), 104 + 11);
  ASSERT_EQ(saver.Sections().size(), 1);
  EXPECT_EQ(saver.SectionStart(0), 1104);
  EXPECT_EQ(saver.Sections().at(0).OutputEnd, 1115);
  EXPECT_EQ(saver.SectionStartMs(0), 1500);
  writer.EndSection();
  writer.FinishAll();
  EXPECT_EQ(out.size(), 104 + 11 + 38 * 104) << "the silence after, once";
  EXPECT_EQ(out.data().mid(104, 11), "frame bytes");
}

// A lesson's sound at any rate is analysed near 44.1 kHz, so that a frame
// lasts about 23 ms whatever the rate, and from all its channels mixed, so
// that a voice recorded in one channel only is heard, and so is one whose
// channels hold it with opposite polarities (a miswired microphone, where a
// mean of the channels is silence): a second of a tone in the right channel
// only, or in both inverted in the right, then a second of silence.
TEST(TQzDxEmptySrtWriter, AnalysesEveryRateNear44kHzAndHearsEveryChannel) {
  struct Row {
    int rate, channels, analysedRate;
    bool inverted = false;
  };
  const Row rows[] = {{96000, 2, 48000}, {88200, 2, 48000},       {48000, 2, 48000},
                      {44100, 2, 44100}, {32000, 1, 32000},       {22050, 2, 44100},
                      {16000, 2, 48000}, {11025, 1, 44100},       {8000, 2, 48000},
                      {8000, 1, 48000},  {44100, 2, 44100, true}, {16000, 2, 48000, true}};
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.rate << " Hz, " << row.channels << " channels"
                                    << (row.inverted ? ", inverted" : ""));
    QTemporaryDir dir;
    TQzDxEmptySrtWriter writer;
    writer.SetOutputFile(dir.filePath("lesson.wForm"));
    writer.SetDuration100ns(20000000);
    const CMediaType type = PcmMediaType(row.rate, row.channels, 16);
    ASSERT_EQ(writer.SetMediaType(&type), S_OK);
    QByteArray pcm = tone(row.rate, row.channels, 1.0);
    for (qsizetype at = 0; row.channels == 2 && at < pcm.size(); at += 4) {
      if (row.inverted)
        qToLittleEndian(qint16(-qFromLittleEndian<qint16>(pcm.constData() + at)),
                        pcm.data() + at + 2);
      else
        pcm[at] = pcm[at + 1] = 0;  // left silent
    }
    pcm.append(QByteArray(row.rate * row.channels * 2, '\0'));
    // Blocks that cut sample frames.
    for (qsizetype at = 0; at < pcm.size(); at += 9999)
      writer.Write(pcm.constData() + at, std::min<qsizetype>(9999, pcm.size() - at), 0);
    writer.EndOfStream();
    const twaveHandle &h = writer.Handle();
    EXPECT_EQ(h.SampleRate, row.analysedRate);
    EXPECT_EQ(h.Channels, 1);
    EXPECT_NEAR(double(writer.TotalBytes()), 2.0 * row.analysedRate * 2, 2 * 64);
    EXPECT_EQ(h.FrameCount, qint32(writer.TotalBytes() / 2 / 1024));  // the frames that came
    EXPECT_GT(writer.Picture().OutputFile().size(), 56 + 2 * 2000);
    const qint32 second = row.analysedRate / 1024;
    ASSERT_GT(h.Frames(), 2 * second - 2);
    for (qint32 i = 2; i < second - 2; ++i)
      ASSERT_GT(h.Energy[i], 4 * h.Energy[second + 2 + i]) << "frame " << i;
  }
}

// Blocks may end inside a sample: a lesson in one channel resampled for the
// analysis (an old course at 22.05 or 16 kHz, a telephone's 8 kHz) is
// analysed as it is when every block holds whole samples. Human voices.
TEST(TQzDxEmptySrtWriter, BlocksThatCutSamplesOfAResampledSoundAreAnalysedWhole) {
  QString error;
  const SpokenLesson lesson = SpokenLesson::fromRecordings(6, {}, &error);
  ASSERT_FALSE(lesson.pcm.isEmpty()) << error.toStdString();
  QTemporaryDir dir;
  ASSERT_TRUE(lesson.saveWav(dir.filePath("lesson.wav")));
  for (int rate : {22050, 8000}) {
    SCOPED_TRACE(rate);
    const QString wav = dir.filePath(QStringLiteral("%1.wav").arg(rate));
    ASSERT_TRUE(SpokenLesson::resampleWav(dir.filePath("lesson.wav"), wav, rate));
    const QByteArray pcm = ConvertTestKit::WavData(wav);
    ASSERT_GT(pcm.size(), rate * 2);
    const auto analysed = [&](qsizetype block) {
      TQzDxEmptySrtWriter writer;
      writer.SetOutputFile(dir.filePath("lesson.wForm"));
      writer.SetDuration100ns(qint64(pcm.size()) / 2 * 10000000 / rate);
      const CMediaType type = PcmMediaType(rate, 1, 16);
      EXPECT_EQ(writer.SetMediaType(&type), S_OK);
      for (qsizetype at = 0; at < pcm.size(); at += block)
        writer.Write(pcm.constData() + at, std::min(block, pcm.size() - at), 0);
      writer.EndOfStream();
      return writer.Handle().VolumePart();
    };
    const QByteArray whole = analysed(4096);
    EXPECT_TRUE(analysed(9999) == whole);
  }
}

TEST(EngineBlockRouter, OnlySixteenBitBlocksWithFewerThanSixNonZeroBytesAreNearSilent) {
  struct Row {
    quint16 bits;
    int nonZeroBytes;
    bool nearSilent;
  };
  const Row rows[] = {{16, 0, true}, {16, 5, true}, {16, 6, false}, {8, 0, false}, {8, 1, false}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.bits * 100 + row.nonZeroBytes);
    QByteArray block(10000, '\0');
    for (int i = 0; i < row.nonZeroBytes; ++i) block[i * 997] = 1;
    EXPECT_EQ(EngineBlockRouter::NearSilent(block.constData(), block.size(), row.bits),
              row.nearSilent);
  }
}

}  // namespace
