#include "export/convert/TDxAudioConverter.h"

#include "platform/bass/Bass.h"
#include "platform/dshow/ClassTable.h"
#include "playback/engines/BassLoader.h"
#include "playback/graph/GraphRoutines.h"

#include "ConvertTestKit.h"
#include "support/AudioFixture.h"
#include "support/MediaFixtures.h"
#include "support/OpenAudioDevices.h"
#include "support/ScriptedMessageBox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using MediaFixtures::Media;

namespace {

// A real graph whose audio never reaches the grabber: the decoder's output is
// cut off once the branch is built, so the graph runs without a sample.
class NeverStartingConverter : public TDxAudioConverter {
 public:
  bool BuildGraph() override {
    const bool hasAudio = TDxAudioConverter::BuildGraph();
    ComPtr<IPin> grabberIn, decoded;
    if (main_.grabber && SUCCEEDED(FindPin(main_.grabber.get(), PINDIR_INPUT, 0, true, &grabberIn)))
      grabberIn->ConnectedTo(decoded.put());
    if (decoded) graph_->Disconnect(decoded.get());
    if (grabberIn) graph_->Disconnect(grabberIn.get());
    return hasAudio;
  }
};

class TDxAudioConverterTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ConvertTestKit::SetUpFilters(); }

  QString fixture(Media media) {
    QString error;
    const QString path = MediaFixtures::file(media, &error);
    EXPECT_FALSE(path.isEmpty()) << error.toStdString();
    return path;
  }

  // Converts the file (or its range, in ms) to a WAV file; its path.
  QString toWav(const QString &source, qint32 startMs = -1, qint32 stopMs = -1,
                bool bandPass = false) {
    const QString out = dir.filePath(QFileInfo(source).completeBaseName() + ".wav");
    TDxAudioConverter converter;
    converter.UseGrabber = true;
    converter.DspFlag = bandPass;
    converter.BandPassOn = bandPass;
    EXPECT_TRUE(converter.OpenSource(source));
    converter.SetOutputName(out);
    converter.ClearSyncSource();
    converter.SetRangeMs(startMs, stopMs);
    EXPECT_TRUE(converter.Execute());
    return out;
  }

  QTemporaryDir dir;
};

// Every file in two channels, as the player plays it: a 5.1 film mixed down.
TEST_F(TDxAudioConverterTest, WholeFileEqualsTheReferenceDecode) {
  QStringList sources;
  for (Media media :
       {Media::TonesMp3Cbr, Media::TonesMp3Vbr, Media::TonesM4a, Media::TonesWav, Media::VideoMp4})
    sources << fixture(media);
  sources << MakeAudioFile("tones-5.1.mkv",
                           {"-i", fixture(Media::TonesWav), "-af",
                            "pan=5.1(side)|FL=0.5*c0|FR=0.5*c1|FC=0.7*c0|LFE=0.2*c1|SL=0.3*c1|"
                            "SR=0.3*c0",
                            "-c:a", "ac3"});
  for (const QString &source : std::as_const(sources)) {
    SCOPED_TRACE(source.toStdString());
    const QByteArray reference = MediaFixtures::decodeWithFfmpeg(source);
    int channels = 0, rate = 0;
    const QByteArray ours = ConvertTestKit::WavData(toWav(source), &channels, &rate);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, MediaFixtures::kTonesRate);
    EXPECT_EQ(ours.size(), reference.size());
    EXPECT_LE(ConvertTestKit::MaxSampleDifference(ours, reference), 1);
  }
}

TEST_F(TDxAudioConverterTest, RangeRunsStartAndEndWithinOneBufferOfTheirTimes) {
  const QString source = fixture(Media::TonesMp3Cbr);
  const QByteArray reference = MediaFixtures::decodeWithFfmpeg(source);
  constexpr long kRate = MediaFixtures::kTonesRate;
  constexpr long kBuffer = 1152;  // one MP3 frame: what the decoder hands on at a time
  struct Row {
    qint32 startMs, stopMs;
    long expectedFrames;
  };
  const Row rows[] = {
      {2000, 5000, 3 * kRate}, {-1, 1500, 3 * kRate / 2}, {8500, 60000, 3 * kRate / 2}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.startMs);
    const QByteArray ours = ConvertTestKit::WavData(toWav(source, row.startMs, row.stopMs));
    const long frames = long(ours.size() / 4);
    EXPECT_NEAR(double(frames), double(row.expectedFrames), double(kBuffer));
    const long start = row.startMs < 0 ? 0 : row.startMs * kRate / 1000;
    EXPECT_EQ(MediaFixtures::locateIn(reference, ours.left(4 * 4096), 2, start - kBuffer,
                                      start + kBuffer),
              start);
  }
}

// A film whose sound starts 1.5 s after its picture and stops for a second at 5.5 s (packets
// missing, as in a recording): the converted sound keeps its time in the film, whole or in a
// range (before the sound starts, after it, across the gap, after the gap), as the player plays it;
// a range that ends inside the gap lasts to its end, silent after the sound stops.
TEST_F(TDxAudioConverterTest, AFilmsSoundThatStartsLateOrStopsAWhileKeepsItsTimeInTheFile) {
  const QString tones = fixture(Media::TonesWav);
  constexpr double kLateSeconds = 1.5, kGapAt = 5.5, kGapSeconds = 1.0;
  const struct {
    qint32 startMs, stopMs;
    QList<double> heardAt;  // times in the film while a tone sounds
  } ranges[] = {{-1, -1, {2.1, 8.6}},     {500, 2500, {2.1}},  {3000, 4500, {3.7}},
                {4500, 8000, {4.7, 7.0}}, {4000, 6100, {4.7}}, {7000, 9000, {8.6}}};
  // Coded into Matroska, the gap made there, then copied into the film's own container. Opus
  // stands within its encoder's delay, which these remuxes leave a few milliseconds early.
  const struct {
    const char *name, *codec, *picture;
    double slackMs = 2;
    long lengthSlack = 2048;  // a range ends within a decoded buffer of its stop
  } films[] = {{"late.mkv", "pcm_s16le", "mpeg4"}, {"late.mp4", "aac", "mpeg4"},
               {"late.ts", "mp2", "mpeg4"},        {"vorbis.mkv", "libvorbis", "mpeg4"},
               {"late.asf", "wmav2", "mpeg4"},     {"opus.ogg", "libopus", "libtheora", 15},
               {"late.vob", "mp2", "mpeg2video"},  {"flac.mkv", "flac", "mpeg4", 2, 4608}};
  for (const auto &[name, codec, picture, slackMs, lengthSlack] : films) {
    const QString coded = dir.filePath(QString("coded-%1.mkv").arg(name));
    const QString gapped = dir.filePath(QString("gapped-%1.mkv").arg(name));
    const QString film = dir.filePath(name);
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                           "color=c=gray:s=64x48:r=10:d=13", "-itsoffset", "1.5",
                                           "-i", tones, "-c:v", picture, "-c:a", codec, coded}),
              0);
    // The packets from the gap on come a second later.
    ASSERT_EQ(
        QProcess::execute(
            "ffmpeg",
            {"-nostdin", "-v", "error", "-y", "-i", coded, "-c", "copy", "-bsf:a",
             QString("setts=ts=TS+if(gte(TS*TB\\,%1)\\,%2/TB\\,0)").arg(kGapAt).arg(kGapSeconds),
             gapped}),
        0);
    ASSERT_EQ(QProcess::execute(
                  "ffmpeg", {"-nostdin", "-v", "error", "-y", "-i", gapped, "-c", "copy", film}),
              0);
    for (const auto &range : ranges) {
      SCOPED_TRACE(QString("%1 from %2 ms").arg(name).arg(range.startMs).toStdString());
      int rate = 0;  // Opus decodes at 48 kHz
      const QByteArray ours =
          ConvertTestKit::WavData(toWav(film, range.startMs, range.stopMs), nullptr, &rate);
      ASSERT_GT(rate, 0);
      const QByteArray reference = MediaFixtures::decodeWithFfmpeg(tones, rate);
      const long kRate = rate, kSlack = std::lround(slackMs * rate / 1000);
      const double from = range.startMs < 0 ? 0 : range.startMs / 1000.0;
      const double to = range.stopMs < 0 ? kLateSeconds + MediaFixtures::kTonesSeconds + kGapSeconds
                                         : range.stopMs / 1000.0;
      EXPECT_NEAR(double(ours.size() / 4), (to - from) * kRate, double(lengthSlack));
      for (const double heardAt : range.heardAt) {
        SCOPED_TRACE(heardAt);
        const long at = std::lround((heardAt - from) * kRate);
        EXPECT_LE((at + 4096) * 4, ours.size());
        const double soundAt = heardAt - kLateSeconds - (heardAt >= kGapAt ? kGapSeconds : 0);
        const long expected = std::lround(soundAt * kRate);
        EXPECT_NEAR(MediaFixtures::locateIn(reference, ours.mid(at * 4, 4096 * 4), 2,
                                            expected - kSlack, expected + kSlack),
                    expected, kSlack);
      }
    }
  }
}

// A film whose sound's clock jumps (a recorder's clock reset, two recordings joined end to end)
// and later stops for a second, packets missing: the sound plays on without a break at the jump,
// and the later gap still keeps what follows it at its time.
TEST_F(TDxAudioConverterTest, AGapAfterTheSoundsClockJumpsIsStillFilled) {
  const QString tones = fixture(Media::TonesWav);
  const QByteArray reference = MediaFixtures::decodeWithFfmpeg(tones);
  constexpr long kRate = MediaFixtures::kTonesRate;
  constexpr long kSlack = kRate / 500;  // 2 ms
  // The tones from 0 s; the packets from 5.5 s of them on come a second later.
  constexpr double kGapAt = 5.5, kGapSeconds = 1.0;
  const auto ffmpeg = [](const QStringList &args) {
    return QProcess::execute("ffmpeg", QStringList{"-nostdin", "-v", "error", "-y"} + args);
  };
  const auto coded = [&](const QString &name, double from, double to) {
    const QString path = dir.filePath(name);
    EXPECT_EQ(ffmpeg({"-f",        "lavfi",
                      "-i",        "color=c=gray:s=64x48:r=10",
                      "-ss",       QString::number(from),
                      "-to",       QString::number(to),
                      "-i",        tones,
                      "-map",      "0:v",
                      "-map",      "1:a",
                      "-shortest", "-c:v",
                      "mpeg4",     "-c:a",
                      "mp2",       path}),
              0);
    return path;
  };
  // The packets from the gap (at `at` s of the source) on come a second later, and the clock
  // moves by the more expression.
  const auto gapped = [&](const QString &source, const QString &name, double at,
                          const QString &more = {}) {
    const QString path = dir.filePath(name);
    EXPECT_EQ(ffmpeg({"-i", source, "-c", "copy", "-bsf:a",
                      QString("setts=ts=TS+if(gte(TS*TB\\,%1)\\,%2/TB\\,0)%3")
                          .arg(at)
                          .arg(kGapSeconds)
                          .arg(more),
                      path}),
              0);
    return path;
  };
  // Ahead by 90 s from 3 s on.
  const QString ahead =
      gapped(coded("whole.mkv", 0, 10), "ahead.mkv", kGapAt, "+if(gte(TS*TB\\,3)\\,90/TB\\,0)");
  // Two recordings joined: the second's clock starts again where the first ends at 4 s.
  const QString first = dir.filePath("first.ts"), second = dir.filePath("second.ts");
  ASSERT_EQ(ffmpeg({"-i", coded("first.mkv", 0, 4), "-c", "copy", first}), 0);
  ASSERT_EQ(ffmpeg({"-i", gapped(coded("second.mkv", 4, 10), "second-gapped.mkv", kGapAt - 4), "-c",
                    "copy", second}),
            0);
  const QString joined = dir.filePath("joined.ts");
  {
    QFile out(joined), a(first), b(second);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly) && a.open(QIODevice::ReadOnly) &&
                b.open(QIODevice::ReadOnly));
    out.write(a.readAll() + b.readAll());
  }
  const struct {
    QString path;
    double joinAt;  // where the second recording begins, its coder's delay with it
  } films[] = {{ahead, 0}, {joined, 4}};
  for (const auto &[film, joinAt] : films) {
    SCOPED_TRACE(film.toStdString());
    const QByteArray ours = ConvertTestKit::WavData(toWav(film));
    EXPECT_NEAR(double(ours.size() / 4), (MediaFixtures::kTonesSeconds + kGapSeconds) * kRate,
                4096);
    // Measured against the first point of each recording: a coder delays the sound a little.
    long delay = 0;
    bool measured = false, rejoined = false;
    for (const double heardAt : {0.5, 3.5, 4.5, 5.0, 7.0, 9.6}) {
      SCOPED_TRACE(heardAt);
      const long at = std::lround(heardAt * kRate);
      ASSERT_LE((at + 4096) * 4, ours.size());
      const double soundAt = heardAt - (heardAt >= kGapAt ? kGapSeconds : 0);
      const long expected = std::lround(soundAt * kRate);
      const long found = MediaFixtures::locateIn(reference, ours.mid(at * 4, 4096 * 4), 2,
                                                 expected - kRate / 10, expected + kRate / 10);
      ASSERT_GE(found, 0);
      if (!measured || (joinAt > 0 && heardAt >= joinAt && !rejoined)) {
        rejoined = measured;
        measured = true;
        delay = expected - found;
      }
      EXPECT_NEAR(found + delay, expected, kSlack);
    }
  }
}

// A film remuxed with its sound's packets from 5.5 s on stamped 30 ms early, overlapping the
// ones before (as joined pieces of a recording do): its sound is converted whole, every sample
// once and in order, none dropped for the overlap and no silence added.
TEST_F(TDxAudioConverterTest, SoundThatOverlapsItselfALittleLosesNothing) {
  const QString tones = fixture(Media::TonesWav);
  const QByteArray reference = MediaFixtures::decodeWithFfmpeg(tones);
  const QString coded = dir.filePath("coded.mkv"), film = dir.filePath("overlap.mkv");
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                         "color=c=gray:s=64x48:r=10:d=10", "-i", tones, "-c:v",
                                         "mpeg4", "-c:a", "pcm_s16le", coded}),
            0);
  ASSERT_EQ(QProcess::execute("ffmpeg",
                              {"-nostdin", "-v", "error", "-y", "-i", coded, "-c", "copy", "-bsf:a",
                               "setts=ts=TS-if(gte(TS*TB\\,5.5)\\,0.03/TB\\,0)", film}),
            0);
  const QByteArray ours = ConvertTestKit::WavData(toWav(film));
  ASSERT_EQ(ours.size(), reference.size());
  EXPECT_LE(ConvertTestKit::MaxSampleDifference(ours, reference), 1);
}

TEST_F(TDxAudioConverterTest, BandPassWritesTheUnfilteredBranchBeside) {
  const QString source = fixture(Media::TonesWav);
  const QString out = toWav(source, -1, -1, true);
  const QString unfiltered = TDxAudioConverter::SecondOutputName(out);
  EXPECT_EQ(unfiltered, dir.filePath("tones_by.wav"));
  const QByteArray plain = MediaFixtures::decodeWithFfmpeg(source);
  const QByteArray by = ConvertTestKit::WavData(unfiltered);
  EXPECT_EQ(by.size(), plain.size());
  EXPECT_LE(ConvertTestKit::MaxSampleDifference(by, plain), 1);
  // The main file is band-passed: the sweep below 1500 Hz is gone.
  const QByteArray filtered = ConvertTestKit::WavData(out);
  ASSERT_EQ(filtered.size(), plain.size());
  EXPECT_GT(ConvertTestKit::MaxSampleDifference(filtered.left(4 * 44100), plain.left(4 * 44100)),
            4000);
}

TEST_F(TDxAudioConverterTest, FilesWithoutUsableAudioGiveNoOutput) {
  for (Media media : {Media::VideoOnlyMp4, Media::EmptyFile, Media::GarbageMp3}) {
    const QString source = fixture(media);
    SCOPED_TRACE(source.toStdString());
    TDxAudioConverter converter;
    converter.UseGrabber = true;
    converter.OpenSource(source);
    converter.SetOutputName(dir.filePath("none.wav"));
    converter.ClearSyncSource();
    EXPECT_TRUE(converter.Execute());
    EXPECT_FALSE(QFile::exists(dir.filePath("none.wav")));
  }
  // A cut file converts what it holds.
  const QByteArray truncated = ConvertTestKit::WavData(toWav(fixture(Media::TruncatedMp3)));
  EXPECT_GT(truncated.size(), 4 * 44100);
  EXPECT_LT(truncated.size(), 4 * 44100 * 2);
}

// A conversion is never heard, so it needs no output device. The tests' audio
// driver has only one, as some systems do: while a lesson holds it, playing on the
// audio engine or paused on a graph, every conversion writes its output whole and
// opens no device of its own.
TEST_F(TDxAudioConverterTest, ConvertsWhileALessonHoldsTheOnlyOutputDevice) {
  const QString source = fixture(Media::TonesMp3Cbr);
  const QString lesson = fixture(Media::TonesWav);
  const QByteArray reference = MediaFixtures::decodeWithFfmpeg(source);
  BassStartup();
  for (const bool onGraph : {false, true}) {
    SCOPED_TRACE(onGraph ? "lesson paused on a graph" : "lesson playing on the audio engine");
    HSTREAM playing = 0;
    ComPtr<IGraphBuilder> graph;
    if (onGraph) {
      CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                       graph.putVoid());
      ASSERT_TRUE(graph);
      ASSERT_EQ(graph->RenderFile(lesson.toStdU16String().c_str(), nullptr), S_OK);
      ASSERT_TRUE(SUCCEEDED(graph.as<IMediaControl>(IID_IMediaControl)->Pause()));
    } else {
      playing = BASS_FX_TempoCreate(BASS_StreamCreateFile(lesson, 0, 0, BASS_STREAM_DECODE),
                                    BASS_FX_FREESOURCE);
      ASSERT_TRUE(BASS_ChannelPlay(playing, false));
    }
    ASSERT_EQ(OpenAudioDevices(), 1);
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(run);
      const QString out = dir.filePath(QStringLiteral("busy%1.wav").arg(run));
      TDxAudioConverter converter;
      converter.UseGrabber = true;
      ASSERT_TRUE(converter.OpenSource(source));
      converter.SetOutputName(out);
      converter.ClearSyncSource();
      EXPECT_TRUE(converter.Execute());
      EXPECT_EQ(ConvertTestKit::WavData(out).size(), reference.size());
      EXPECT_EQ(OpenAudioDevices(), 1);
    }
    if (graph) graph.as<IMediaControl>(IID_IMediaControl)->Stop();
    if (playing) BASS_StreamFree(playing);
    EXPECT_EQ(OpenAudioDevices(), 0);
  }
  BassShutdown();
}

TEST_F(TDxAudioConverterTest, AMissingSourceSaysSoAndStops) {
  ScriptedMessageBox box;
  TDxAudioConverter converter;
  EXPECT_FALSE(converter.OpenSource(dir.filePath("gone.mp3")));
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown().at(0).text, "the file does not exist!");
}

// A writer that refuses its output, a graph that never hands over a sample, and
// a Cancel before any sample: each run ends within bounds, says whether it
// converted, and leaves no output behind.
TEST_F(TDxAudioConverterTest, RunsThatCannotConvertEndWithAClearResult) {
  const QString source = fixture(Media::TonesMp3Cbr);
  enum class Kind { MissingFolder, NeverStarts, CancelAtOnce };
  const struct {
    const char *name;
    Kind kind;
    bool result;
    qint64 boundMs;
  } rows[] = {
      // Ended before a stall would end them; a stall after its limit (with room for a machine
      // four times slower), long before the test's own last resort at 30 s.
      {"output in a missing folder", Kind::MissingFolder, false, TDxConverterBase::kStallLimitMs},
      {"graph that never starts", Kind::NeverStarts, false,
       TDxConverterBase::kStallLimitMs + 12000},
      {"cancel before any sample", Kind::CancelAtOnce, true, TDxConverterBase::kStallLimitMs},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<TDxAudioConverter> converter;
    if (row.kind == Kind::MissingFolder)
      converter = std::make_unique<TDxAudioConverter>();
    else
      converter = std::make_unique<NeverStartingConverter>();
    converter->UseGrabber = true;
    ASSERT_TRUE(converter->OpenSource(source));
    const QString out =
        row.kind == Kind::MissingFolder ? dir.filePath("gone/out.wav") : dir.filePath("out.wav");
    converter->SetOutputName(out);
    converter->ClearSyncSource();
    QElapsedTimer running;
    running.start();
    converter->SetGraphProgress([&](qint64, qint64, qint64) {
      // Cancels at once where asked; else only a run that would never end.
      if (row.kind == Kind::CancelAtOnce || running.elapsed() > 30000) converter->Cancel();
    });
    EXPECT_EQ(converter->Execute(), row.result);
    EXPECT_LT(running.elapsed(), row.boundMs);
    EXPECT_EQ(converter->Cancelled(), row.kind == Kind::CancelAtOnce);
    EXPECT_TRUE(ConvertTestKit::WavData(out).isEmpty());
    QFile::remove(out);
  }
}

// A cancel ends the run at once, whether it comes between the run's steps (from
// the progress report) or while queued audio is being written (a window's Stop
// button answered from the writer's progress): nothing is written after it, the
// file holds just what was written before it, and the one report after it is the
// end. How far past 30 s the cancel lands is not asked: one step takes whatever
// the decoder queued meanwhile, which a busy machine lets grow.
TEST_F(TDxAudioConverterTest, CancelEndsTheRunAtOnceAndStillReportsTheEnd) {
  QString error;
  const QString source = MediaFixtures::longMp3(10, false, &error);
  ASSERT_FALSE(source.isEmpty()) << error.toStdString();
  for (const bool whileWriting : {false, true}) {
    SCOPED_TRACE(whileWriting ? "cancel while writing" : "cancel from the progress report");
    TDxAudioConverter converter;
    converter.UseGrabber = true;
    converter.OpenSource(source);
    const QString out = dir.filePath(QStringLiteral("cancelled%1.wav").arg(whileWriting));
    converter.SetOutputName(out);
    converter.ClearSyncSource();
    qint64 written = 0, writtenAtCancel = -1;
    QList<qint64> reportsAfterCancel;
    const auto cancel = [&] {
      writtenAtCancel = written;
      converter.Cancel();
    };
    converter.SetWriterProgress([&](qint64 bytes, qint32 seconds) {
      written = bytes;
      if (whileWriting && seconds >= 30 && !converter.Cancelled()) cancel();
    });
    converter.SetGraphProgress([&](qint64 position, qint64, qint64) {
      if (converter.Cancelled())
        reportsAfterCancel.append(position);
      else if (!whileWriting && position > 30 * TDxConverterBase::k100nsPerSecond)
        cancel();
    });
    converter.Execute();
    ASSERT_TRUE(converter.Cancelled());
    EXPECT_EQ(written, writtenAtCancel);
    EXPECT_EQ(ConvertTestKit::WavData(out).size(), writtenAtCancel);
    // No step runs after the cancel; the end is still reported: the stop, the whole duration.
    ASSERT_EQ(reportsAfterCancel.size(), 1);
    EXPECT_EQ(reportsAfterCancel[0], converter.RangeStop());
    EXPECT_NEAR(double(reportsAfterCancel[0]), 600.0 * TDxConverterBase::k100nsPerSecond, 1e7);
  }
}

}  // namespace
