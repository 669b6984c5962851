#include "export/convert/TDxEmptySrtConverter.h"
#include "export/convert/TDxEmptySrtConverter_BassMp3.h"
#include "export/convert/TDxEmptySrtConverter_Wav.h"
#include "export/convert/TQzDxEmptySrtWriter.h"
#include "export/flash/TDxEmptySrtConverter_Swf.h"

#include "audio_analysis/wave/LittleEndian.h"
#include "audio_analysis/wave/TWformIfoMain_FileParser.h"
#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/wave/twaveHandle.h"

#include "ConvertTestKit.h"
#include "export/flash/SwfBuilder.h"
#include "support/AudioFixture.h"
#include "support/ChildWait.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"
#include "support/SpokenLesson.h"
#include "support/ToneBursts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

using MediaFixtures::Media;

namespace {

// What the generator's ".wForm" file says.
struct Wform {
  bool valid = false;
  bool finished = false;
  twaveHandle volume;
  bool volumeLoaded = false;
  TwaveformPicInfo picture;
};

void readWform(const QString &path, Wform *out) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  TWformIfoMain_FileParser head;
  ASSERT_TRUE(head.ReadHead(file));
  out->valid = head.IsValid();
  out->finished = !head.IsUnfinished();
  ScriptedMessageBox box;  // an unfinished file is refused with a message
  out->volumeLoaded = out->volume.LoadVolFile(path);
  out->picture.LoadWaveformPicture(path, false);
}

QByteArray contentOf(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The MP3 converter as it was before its decoding got a thread of its own: each
// block goes to the analysis on the thread that decodes it.
class SerialBassMp3Converter : public TDxEmptySrtConverter_OutEngine {
 public:
  SerialBassMp3Converter() {
    decoder_.SetBlockEvent([this](const char *block, qint32 count) {
      return HandleBlock(block, count, decoder_.GetPositionMs(), true);
    });
  }
  bool OpenEngine() override {
    decoder_.SetFiles(engineSource_, QString(), 1);
    const bool opened = decoder_.OpenSource() > 0;
    engineFormat_ = {decoder_.Channels(), decoder_.SampleRate(), decoder_.BitsPerSample(),
                     decoder_.BlockAlign()};
    return opened;
  }
  bool RunEngine() override { return decoder_.DecodeRange(); }
  qint64 GetEngineDurationMs() override { return decoder_.GetDurationMs(); }
  std::unique_ptr<TQzDxWriter_Base> CreateWriter(int index) override {
    auto writer = std::make_unique<TQzDxEmptySrtWriter_BassMp3>();
    SetUpAnalysisWriter(writer.get(), index);
    return writer;
  }

 private:
  TBassTransForm_Wform decoder_;
};

class TDxEmptySrtConverterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ConvertTestKit::SetUpFilters(); }

  // Runs the converter as the waveform generator does, and puts its file in place.
  void generate(TDxEmptySrtConverter &converter, const QString &source, bool bandPass,
                const QString &out, bool filterStage = true) {
    converter.UseGrabber = true;
    converter.DspFlag = filterStage;
    converter.BandPassOn = bandPass;
    ASSERT_TRUE(converter.OpenSource(source));
    converter.SetOutputName(out);
    converter.ClearSyncSource();
    converter.Execute();
    const std::unique_ptr<TSafeSaveFile> file = converter.TakeWaveformFile();
    ASSERT_TRUE(file && file->Commit());
  }

  QTemporaryDir dir;
};

TEST_F(TDxEmptySrtConverterTest, EveryEngineWritesAFinishedWaveformFile) {
  QString error;
  const QByteArray movie =
      SwfBuilder::ToneMovie(SwfBuilder::Sound::Mp3, 22050, 1, 10.0, 12, true, &error);
  ASSERT_FALSE(movie.isEmpty()) << error.toStdString();
  const QString swf = dir.filePath("tones.swf");
  QFile file(swf);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(movie);
  file.close();
  const QString mp3 = MediaFixtures::file(Media::TonesMp3Cbr);
  struct Row {
    const char *name;
    std::unique_ptr<TDxEmptySrtConverter> converter;
    QString source;
    quint16 analysedRate;  // of the sound mixed into one channel
  };
  Row rows[] = {
      {"graph", std::make_unique<TDxEmptySrtConverter>(), mp3, 44100},
      {"BASS", std::make_unique<TDxEmptySrtConverter_BassMp3>(), mp3, 44100},
      {"Flash", std::make_unique<TDxEmptySrtConverter_Swf>(), swf, 44100},
  };
  for (Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString out = dir.filePath(QStringLiteral("%1.wForm").arg(row.name));
    generate(*row.converter, row.source, true, out);
    Wform wform;
    readWform(out, &wform);
    EXPECT_TRUE(wform.valid);
    EXPECT_TRUE(wform.finished);
    ASSERT_TRUE(wform.volumeLoaded);
    EXPECT_EQ(wform.volume.SampleRate, row.analysedRate);
    EXPECT_EQ(wform.volume.Channels, 1);
    // 10 s of sound, exactly as the engines decode it.
    EXPECT_NEAR(double(wform.volume.SampleCount), 10.0 * row.analysedRate,
                0.001 * row.analysedRate);
    EXPECT_NEAR(double(wform.picture.DurationMs), 10000, 2);
    // Band-passed, yet only the waveform file is written.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("%1_by.wForm").arg(row.name))));
  }
}

TEST_F(TDxEmptySrtConverterTest, DecodingAheadOnAThreadGivesTheSameFileByteForByte) {
  QString error;
  const QString stereo = MediaFixtures::longMp3(10, false, &error);
  ASSERT_FALSE(stereo.isEmpty()) << error.toStdString();
  const QString mono = MediaFixtures::longMp3(3, true, 1, MediaFixtures::kTonesRate, &error);
  ASSERT_FALSE(mono.isEmpty()) << error.toStdString();
  for (const QString &mp3 : {stereo, mono}) {
    for (bool bandPass : {false, true}) {
      SCOPED_TRACE(QStringLiteral("%1, band-pass %2").arg(mp3).arg(bandPass).toStdString());
      TDxEmptySrtConverter_BassMp3 threaded;
      SerialBassMp3Converter serial;
      generate(threaded, mp3, bandPass, dir.filePath("threaded.wForm"));
      generate(serial, mp3, bandPass, dir.filePath("serial.wForm"));
      const QByteArray made = contentOf(dir.filePath("threaded.wForm"));
      EXPECT_GT(made.size(), 100000);
      EXPECT_TRUE(made == contentOf(dir.filePath("serial.wForm")));
    }
  }
}

// A plain WAV file read as it lies makes the waveform file that decoding it
// through the graph makes, byte for byte: at the rates analysed as they are,
// resampled up and down, mono and stereo, with a tag list before the sound,
// and lengths that end inside a frame of the analysis.
TEST_F(TDxEmptySrtConverterTest, APlainWavReadAsItLiesMakesTheGraphsWaveform) {
  const struct Row {
    int rate;
    int channels;
    bool tags;
    qint64 frames;  // 0: the bursts' own length
  } rows[] = {{44100, 1, false, 0},     {44100, 2, true, 0},  {48000, 2, false, 0},
              {44100, 1, true, 200001}, {22050, 1, false, 0}, {8000, 1, true, 0},
              {96000, 2, false, 390007}};
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.rate << " Hz, " << row.channels << " channels, "
                                    << row.frames << " frames");
    ToneBursts sound = MakeToneBursts(row.rate, row.channels, 16, {0.8, 1.1, 0.5, 1.4},
                                      {0.4, 0.9, 0.3}, PauseNoise::Pink, 9000, 200);
    if (row.frames > 0) sound.pcm.resize(row.frames * sound.blockAlign(), '\0');
    QByteArray bytes("RIFF....WAVE");
    if (row.tags) {
      bytes += QByteArray("LIST\x05\0\0\0INFOx\0", 14);  // an odd size, padded
    }
    bytes += QByteArray("fmt \x10\0\0\0", 8);
    for (const quint32 field :
         {quint32(1 | row.channels << 16), quint32(row.rate),
          quint32(row.rate * sound.blockAlign()), quint32(sound.blockAlign() | 16 << 16)})
      AppendLe(bytes, field);
    bytes += "data";
    AppendLe(bytes, quint32(sound.pcm.size()));
    bytes += sound.pcm;
    const QString wav = dir.filePath("plain.wav");
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    const std::optional<PcmWavLayout> layout = PcmWavLayout::Of(wav);
    ASSERT_TRUE(layout);
    TDxEmptySrtConverter_Wav asItLies(*layout);
    TDxEmptySrtConverter graph;
    generate(asItLies, wav, false, dir.filePath("read.wForm"), false);
    generate(graph, wav, false, dir.filePath("decoded.wForm"), false);
    const QByteArray made = contentOf(dir.filePath("read.wForm"));
    EXPECT_GT(made.size(), 5000);
    EXPECT_TRUE(made == contentOf(dir.filePath("decoded.wForm")));
  }
}

TEST_F(TDxEmptySrtConverterTest, SoundAbove65535HzIsAnalysedAt48kHz) {
  const QString source =
      MakeAudioFile("tones-96k.wav", {"-i", MediaFixtures::file(Media::TonesWav), "-ar", "96000"});
  ASSERT_FALSE(source.isEmpty());
  TDxEmptySrtConverter converter;
  const QString out = dir.filePath("high.wForm");
  generate(converter, source, false, out);
  Wform wform;
  readWform(out, &wform);
  ASSERT_TRUE(wform.volumeLoaded);
  EXPECT_EQ(wform.volume.SampleRate, 48000);
  EXPECT_NEAR(double(wform.volume.SampleCount), 10.0 * 48000, 48);
  EXPECT_EQ(wform.picture.SamplesPerPoint, 48u);
}

// The waveform view and the follow-read sentence box draw a lesson's picture
// by its times: a lesson at another rate (an old course at 8 or 22.05 kHz, a
// recording at 96 kHz), as a WAV or an MP3 file, draws each sentence where the
// same lesson at 44.1 kHz draws it, and lasts as long; a film whose sound starts
// 1.5 s after its picture draws it that much later, where the player plays it. Human voices.
TEST_F(TDxEmptySrtConverterTest, APictureDrawsEachSentenceAtItsTimeAtEveryRate) {
  QString error;
  const SpokenLesson lesson = SpokenLesson::fromRecordings(10, {}, &error);
  ASSERT_FALSE(lesson.pcm.isEmpty()) << error.toStdString();
  const QString original = dir.filePath("lesson.wav");
  ASSERT_TRUE(lesson.saveWav(original, 2));
  // Where each sentence's sound first reaches a quarter of its loudest, in ms,
  // in the picture the generator's converter for the file makes.
  const auto onsets = [&](const QString &source, bool mp3, qint64 lateMs) {
    std::unique_ptr<TDxEmptySrtConverter> converter;
    if (mp3)
      converter = std::make_unique<TDxEmptySrtConverter_BassMp3>();
    else
      converter = std::make_unique<TDxEmptySrtConverter>();
    const QString out = dir.filePath("lesson.wForm");
    generate(*converter, source, false, out);
    Wform wform;
    readWform(out, &wform);
    EXPECT_NEAR(double(wform.picture.PairCount), lesson.duration100ns() / 10000.0 + lateMs, 3);
    const auto *pairs = reinterpret_cast<const uchar *>(wform.picture.Pairs.constData());
    const qint64 points = wform.picture.Pairs.size() / 2;
    QList<qint64> found;
    for (const SpokenLesson::Span &span : lesson.sentences) {
      const qint64 begin = span.begin * 1000 / SpokenLesson::kRate + lateMs;
      const qint64 end = std::min(span.end * 1000 / SpokenLesson::kRate + lateMs, points);
      int loudest = 0;
      for (qint64 i = begin; i < end; ++i) loudest = std::max(loudest, pairs[2 * i] - 128);
      qint64 onset = std::max<qint64>(begin - 150, 0);
      while (onset < end && 4 * (pairs[2 * onset] - 128) < loudest) ++onset;
      found.append(onset - lateMs);
    }
    return found;
  };
  const QList<qint64> at44 = onsets(original, false, 0);
  const struct Row {
    const char *kind;
    int rate;
    qint64 lateMs = 0;
  } rows[] = {{"wav", 8000}, {"wav", 96000}, {"mp3", 22050}, {"mp3", 8000}, {"mkv", 44100, 1500}};
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.kind << " at " << row.rate << " Hz");
    const QString source = dir.filePath(QStringLiteral("lesson%1.%2").arg(row.rate).arg(row.kind));
    const QStringList input = row.lateMs == 0
                                  ? QStringList{"-i", original}
                                  : QStringList{"-f",         "lavfi",
                                                "-i",         "color=c=gray:s=64x48:r=10:d=12",
                                                "-itsoffset", QString::number(row.lateMs / 1000.0),
                                                "-i",         original,
                                                "-c:v",       "mpeg4",
                                                "-c:a",       "pcm_s16le"};
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + input +
                               QStringList{"-ar", QString::number(row.rate), source});
    ASSERT_TRUE(WaitForChild(ffmpeg) && ffmpeg.exitCode() == 0);
    const QList<qint64> atRate = onsets(source, QByteArray(row.kind) == "mp3", row.lateMs);
    ASSERT_EQ(atRate.size(), at44.size());
    for (qsizetype k = 0; k < at44.size(); ++k)
      EXPECT_NEAR(double(atRate[k]), double(at44[k]), 5) << "sentence " << k;
  }
}

// A film's voice (tone bursts between pauses) as 16-bit mono PCM at 44.1 kHz.
ToneBursts filmVoice() {
  return MakeToneBursts(44100, 1, 16, {0.8, 1.1, 0.5, 1.4, 0.9}, {0.7, 0.9, 0.6, 1.0},
                        PauseNoise::Pink, 9000, 60);
}

// A film ffmpeg makes of `voice` (its input 0) and two beds of pink noise as
// loud as the voice (inputs 1 and 2: the front music), laid out in channels
// and streams by `graph`; `out` ends with the film's path. False when ffmpeg
// failed.
bool makeFilm(const QTemporaryDir &dir, const ToneBursts &voice, const QString &graph,
              const QStringList &out) {
  const QString raw = dir.filePath("voice.raw");
  QFile file(raw);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(voice.pcm) != voice.pcm.size())
    return false;
  file.close();
  QStringList arguments{"-hide_banner", "-loglevel", "error", "-y", "-f", "s16le",
                        "-ar",          "44100",     "-ac",   "1",  "-i", raw};
  const double seconds = double(voice.samples()) / voice.rate;
  for (const int seed : {1, 2})
    arguments
        << "-f"
        << "lavfi"
        << "-i"
        << QStringLiteral("anoisesrc=c=pink:r=44100:a=0.3:seed=%1:d=%2").arg(seed).arg(seconds);
  QProcess ffmpeg;
  ffmpeg.start("ffmpeg", arguments + QStringList{"-filter_complex", graph} + out);
  return WaitForChild(ffmpeg) && ffmpeg.exitCode() == 0;
}

// How loud the loudest frame of the pauses' middles stands against the
// quietest frame of the voice's middles, in the envelope's energies.
double loudestPauseShare(const std::vector<qint32> &energy, const ToneBursts &voice) {
  const auto frameAt = [&](qint64 sample) {
    return std::min<size_t>(size_t(sample / TwaveVolumeData::kFrameSize), energy.size() - 1);
  };
  const qint64 edge = voice.rate / 10;
  qint32 loudestPause = 0, quietestBurst = std::numeric_limits<qint32>::max();
  for (qsizetype k = 0; k < voice.bursts.size(); ++k) {
    const ToneBursts::Span burst = voice.bursts[k];
    for (size_t f = frameAt(burst.begin + edge); f < frameAt(burst.end - edge); ++f)
      quietestBurst = std::min(quietestBurst, energy[f]);
    if (k + 1 == voice.bursts.size()) continue;
    for (size_t f = frameAt(burst.end + edge); f < frameAt(voice.bursts[k + 1].begin - edge); ++f)
      loudestPause = std::max(loudestPause, energy[f]);
  }
  return double(loudestPause) / std::max(double(quietestBurst), 1.0);
}

// The sound a film's voice is heard from in the two channels the player
// plays: both hold the front music in the pauses a fiftieth under the voice's
// energy (the centre alone a ten-thousandth).
constexpr double kHeardApart = 1e-3;

// A film holds its voice in the centre, its music and effects in the other
// channels. The analysis reads every channel and hears the voice's pauses
// under front music as loud as the voice, in a 5.1, a 3-channel and a 7.1
// film, through the filter stage and without it.
TEST_F(TDxEmptySrtConverterTest, AFilmsVoiceIsHeardFromItsCentreUnderLoudFrontMusic) {
  const ToneBursts voice = filmVoice();
  const struct Row {
    const char *name;
    const char *channels;  // of the voice and the front music
    QStringList codec;
  } rows[] = {
      {"film.mkv",
       "amerge=inputs=3,pan=5.1(side)|FL=c1|FR=c2|FC=c0|LFE=0*c0|SL=0.05*c1|SR=0.05*c2",
       {"-c:a", "ac3", "-b:a", "448k"}},
      {"film.flac", "join=inputs=3:channel_layout=3.0:map=0.0-FC|1.0-FL|2.0-FR", {"-c:a", "flac"}},
      {"film.wav",
       "join=inputs=3:channel_layout=3.0:map=0.0-FC|1.0-FL|2.0-FR,aformat=channel_layouts=7.1",
       {"-c:a", "pcm_s16le"}},
  };
  for (const Row &row : rows) {
    const QString film = dir.filePath(row.name);
    ASSERT_TRUE(makeFilm(dir, voice, row.channels, row.codec + QStringList{film})) << row.name;
    for (const bool filterStage : {false, true}) {
      SCOPED_TRACE(testing::Message() << row.name << (filterStage ? ", filter stage" : ""));
      TDxEmptySrtConverter converter;
      const QString out = dir.filePath("film.wForm");
      generate(converter, film, false, out, filterStage);
      Wform wform;
      readWform(out, &wform);
      ASSERT_TRUE(wform.volumeLoaded);
      EXPECT_LT(loudestPauseShare(wform.volume.Energy, voice), kHeardApart);
    }
  }
}

// A film with two languages, one a 5.1 stream and the other a stereo one,
// either first, analysed with the learner's stream chosen: a stream after the
// first reaches the decoder only as the run starts, yet the 5.1 one is read
// from every channel (its voice heard apart from the front music), and the
// stereo one in its two channels, as the same stream alone in a file is.
TEST_F(TDxEmptySrtConverterTest, AFilmsChosenStreamIsReadInItsOwnChannels) {
  const ToneBursts voice = filmVoice();
  const QString graph =
      "amerge=inputs=3,asplit=2[all][both];"
      "[all]pan=5.1(side)|FL=c1|FR=c2|FC=c0|LFE=0*c0|SL=0.05*c1|SR=0.05*c2[surround];"
      "[both]pan=stereo|c0=c0+0.1*c1|c1=c0+0.1*c2[stereo]";
  const auto envelope = [&](const QString &source, int stream) {
    TDxEmptySrtConverter converter;
    converter.StreamIndex = stream;
    const QString out = dir.filePath("stream.wForm");
    generate(converter, source, false, out);
    Wform wform;
    readWform(out, &wform);
    EXPECT_TRUE(wform.volumeLoaded);
    return wform.volume.Energy;
  };
  for (const bool surroundFirst : {false, true}) {
    SCOPED_TRACE(surroundFirst ? "the 5.1 stream first" : "the stereo stream first");
    const QString film = dir.filePath("languages.mkv");
    const QStringList streams = surroundFirst
                                    ? QStringList{"-map", "[surround]", "-map", "[stereo]"}
                                    : QStringList{"-map", "[stereo]", "-map", "[surround]"};
    ASSERT_TRUE(makeFilm(dir, voice, graph, streams + QStringList{"-c:a", "ac3", film}));
    const int stereoStream = surroundFirst ? 1 : 0;
    const QString stereoAlone = dir.filePath("stereo.mkv");
    QProcess copy;
    copy.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-i", film, "-map",
                          QStringLiteral("0:a:%1").arg(stereoStream), "-c", "copy", stereoAlone});
    ASSERT_TRUE(WaitForChild(copy) && copy.exitCode() == 0);
    EXPECT_LT(loudestPauseShare(envelope(film, 1 - stereoStream), voice), kHeardApart);
    const std::vector<qint32> stereo = envelope(film, stereoStream);
    EXPECT_FALSE(stereo.empty());
    EXPECT_TRUE(stereo == envelope(stereoAlone, 0));
  }
}

TEST_F(TDxEmptySrtConverterTest, ACancelledRunLeavesAnUnfinishedFile) {
  QString error;
  const QString source = MediaFixtures::longMp3(10, false, &error);
  ASSERT_FALSE(source.isEmpty()) << error.toStdString();
  // Stereo WAV is read ahead on a thread of its own, mono straight into the
  // analysis.
  const QString wav = MakeAudioFile("long-minute.wav", {"-i", source, "-t", "60"});
  const QString monoWav =
      MakeAudioFile("long-minute-mono.wav", {"-i", source, "-t", "60", "-ac", "1"});
  ASSERT_FALSE(wav.isEmpty());
  ASSERT_FALSE(monoWav.isEmpty());
  const std::optional<PcmWavLayout> layout = PcmWavLayout::Of(wav);
  const std::optional<PcmWavLayout> monoLayout = PcmWavLayout::Of(monoWav);
  ASSERT_TRUE(layout);
  ASSERT_TRUE(monoLayout);
  const struct Row {
    const char *name;
    std::function<std::unique_ptr<TDxEmptySrtConverter>()> make;
    QString source;
  } rows[] = {
      {"graph", [] { return std::make_unique<TDxEmptySrtConverter>(); }, source},
      {"BASS", [] { return std::make_unique<TDxEmptySrtConverter_BassMp3>(); }, source},
      {"WAV", [&] { return std::make_unique<TDxEmptySrtConverter_Wav>(*layout); }, wav},
      {"mono WAV", [&] { return std::make_unique<TDxEmptySrtConverter_Wav>(*monoLayout); },
       monoWav},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<TDxEmptySrtConverter> converter = row.make();
    converter->SetGraphProgress([&](qint64 position, qint64, qint64) {
      if (position > 20 * TDxConverterBase::k100nsPerSecond) converter->Cancel();
    });
    const QString out = dir.filePath(QStringLiteral("%1.wForm").arg(row.name));
    generate(*converter, row.source, false, out);
    Wform wform;
    readWform(out, &wform);
    EXPECT_TRUE(wform.valid);
    EXPECT_FALSE(wform.finished);
    EXPECT_FALSE(wform.volumeLoaded);
  }
}

}  // namespace
