#include "export/generator/TWaveformJob.h"
#include "export/generator/TimelineCut.h"
#include "export/generator/WaveformFileNames.h"

#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/wave/twaveHandle.h"
#include "export/convert/TDxEmptySrtConverter_BassMp3.h"
#include "export/convert/TDxEmptySrtConverter_Wav.h"
#include "export/flash/TDxEmptySrtConverter_Swf.h"
#include "playback/engines/BassLoader.h"
#include "subtitles/TLrcHandle.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TSubtitleRichText.h"

#include "GeneratorTestKit.h"
#include "support/FileSizeLimit.h"
#include "support/KillPoint.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"
#include "support/ToneBursts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void writeFile(const QString &path, const QByteArray &bytes = "old") {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The work files a run left in `folder`.
QStringList workFiles(const QString &folder) {
  return QDir(folder).entryList({"*.wForm.tmp*"}, QDir::Files | QDir::Hidden | QDir::System);
}

QByteArray contents(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TWaveformJobTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GeneratorTestKit::SetUpFilters(); }
  void TearDown() override { BassShutdown(); }

  TWaveformJob::Result run(const QString &media, bool overwrite, QString *error = nullptr) {
    TWaveformJob::Settings settings;
    settings.Media = media;
    settings.Overwrite = overwrite;
    return job.Run(settings, error);
  }

  QTemporaryDir dir;
  TWaveformJob job;
  ScriptedMessageBox box;
};

TEST(WaveformFileNamesTest, NumberedNamesAndTheirExhaustion) {
  QTemporaryDir dir;
  const QString path = WaveformPathFor("/media/lesson.one.mp3", dir.path());
  EXPECT_EQ(path, dir.path() + "/lesson.one.wForm");
  EXPECT_EQ(WaveformPathFor("/media/lesson.mp3", {}), "/media/lesson.wForm");
  EXPECT_EQ(FreeNumberedWaveformName(path), dir.path() + "/lesson.one.01.wForm");
  writeFile(dir.path() + "/lesson.one.01.wForm");
  EXPECT_EQ(FreeNumberedWaveformName(path), dir.path() + "/lesson.one.02.wForm");
  for (int n = 2; n <= 9; ++n)
    writeFile(dir.path() + QString::asprintf("/lesson.one.%02d.wForm", n));
  EXPECT_TRUE(FreeNumberedWaveformName(path).isEmpty());
}

// By extension; a plain WAV (by its content) is read as it lies unless a
// band-pass or a channel is chosen, which only the graph's filter stage does.
TEST(WaveformJobConverterTest, ConverterByExtensionAndContent) {
  EXPECT_NE(
      dynamic_cast<TDxEmptySrtConverter_BassMp3 *>(TWaveformJob::ConverterFor("/a/b.MP3").get()),
      nullptr);
  EXPECT_NE(dynamic_cast<TDxEmptySrtConverter_Swf *>(TWaveformJob::ConverterFor("/a/b.swf").get()),
            nullptr);
  auto other = TWaveformJob::ConverterFor("/a/b.avi");
  EXPECT_EQ(dynamic_cast<TDxEmptySrtConverter_OutEngine *>(other.get()), nullptr);
  const QString wav = MediaFixtures::file(MediaFixtures::Media::TonesWav);
  ASSERT_FALSE(wav.isEmpty());
  EXPECT_NE(dynamic_cast<TDxEmptySrtConverter_Wav *>(TWaveformJob::ConverterFor(wav).get()),
            nullptr);
  other = TWaveformJob::ConverterFor(wav, true);
  EXPECT_EQ(dynamic_cast<TDxEmptySrtConverter_OutEngine *>(other.get()), nullptr);
}

TEST_F(TWaveformJobTest, ExistingWaveformsAreOverwrittenOrGetAFreeName) {
  const QString media = dir.filePath("tones.wav");
  ASSERT_TRUE(QFile::copy(MediaFixtures::file(MediaFixtures::Media::TonesWav), media));
  const QString wform = dir.filePath("tones.wForm");
  writeFile(wform);
  EXPECT_EQ(run(media, false), TWaveformJob::kDone);
  EXPECT_EQ(job.OutputPath(), dir.filePath("tones.01.wForm"));
  EXPECT_EQ(contents(wform), "old");
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, "New waveform will be saved to \r\n" + job.OutputPath());
  TwaveformPicInfo picture;
  EXPECT_TRUE(picture.LoadWaveformPicture(job.OutputPath(), false));
  EXPECT_NEAR(double(picture.DurationMs), 10000, 2);

  EXPECT_EQ(run(media, true), TWaveformJob::kDone);
  EXPECT_EQ(job.OutputPath(), wform);
  EXPECT_GT(QFileInfo(wform).size(), 1000);
  EXPECT_TRUE(workFiles(dir.path()).isEmpty());
}

// A link the learner made at the waveform's name is saved through onto a
// waveform kept elsewhere, or onto nothing yet; a link onto another of the
// learner's files leaves that file as it is, and says so.
TEST_F(TWaveformJobTest, ALinkAtTheWaveformsNameReplacesOnlyAWaveform) {
  const QString media = dir.filePath("tones.wav");
  ASSERT_TRUE(QFile::copy(MediaFixtures::file(MediaFixtures::Media::TonesWav), media));
  QTemporaryDir elsewhere;
  const QString older = elsewhere.filePath("older.wForm");
  ASSERT_EQ(run(media, true), TWaveformJob::kDone);
  ASSERT_TRUE(QFile::rename(dir.filePath("tones.wForm"), older));
  ASSERT_TRUE(GeneratorTestKit::SetEnvelopeTag(older, "1.00"));
  const struct {
    const char *name;
    QString target;
    QByteArray bytes;  // empty: no file there yet
    bool replaced;
  } rows[] = {
      {"a waveform of an earlier envelope", older, contents(older), true},
      {"no file yet", elsewhere.filePath("new.wForm"), {}, true},
      {"the learner's notes", elsewhere.filePath("notes.txt"), "my notes", false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    if (!row.bytes.isEmpty() && row.target != older) writeFile(row.target, row.bytes);
    const QString wform = dir.filePath("tones.wForm");
    QFile::remove(wform);
    ASSERT_TRUE(QFile::link(row.target, wform));
    QString error;
    EXPECT_EQ(run(media, true, &error), row.replaced ? TWaveformJob::kDone : TWaveformJob::kError);
    EXPECT_TRUE(QFileInfo(wform).isSymLink());
    if (row.replaced) {
      TwaveformPicInfo picture;
      EXPECT_TRUE(picture.LoadWaveformPicture(row.target, false));
      EXPECT_NE(contents(row.target), row.bytes);
    } else {
      EXPECT_EQ(contents(row.target), row.bytes);
      EXPECT_TRUE(error.contains(row.target)) << error.toStdString();
    }
    EXPECT_TRUE(workFiles(elsewhere.path()).isEmpty());
  }
}

// The disk fills up while the new waveform is written: nothing replaces the
// whole old one, with overwrite on or off, no cut file is left under any name
// and the system's reason is told.
TEST_F(TWaveformJobTest, AFullDiskKeepsTheOldWaveformAndTellsWhy) {
  const QString media = dir.filePath("tones.wav");
  ASSERT_TRUE(QFile::copy(MediaFixtures::file(MediaFixtures::Media::TonesWav), media));
  const QString wform = dir.filePath("tones.wForm");
  ASSERT_EQ(run(media, true), TWaveformJob::kDone);
  const QByteArray whole = contents(wform);
  ASSERT_GT(whole.size(), 20 * 1024);
  for (const rlim_t limit : {rlim_t(0), rlim_t(8 * 1024), rlim_t(20 * 1024)}) {
    for (const bool overwrite : {true, false}) {
      SCOPED_TRACE(testing::Message() << limit << " bytes, overwrite " << overwrite);
      QString error;
      TWaveformJob::Result result;
      {
        FileSizeLimit full(limit);
        result = run(media, overwrite, &error);
      }
      EXPECT_EQ(result, TWaveformJob::kError);
      EXPECT_TRUE(error.contains(wform) && error.contains(QString::fromLocal8Bit(strerror(EFBIG))))
          << error.toStdString();
      EXPECT_EQ(contents(wform), whole);
      EXPECT_EQ(QDir(dir.path()).entryList({"*.wForm*"}), QStringList{"tones.wForm"});
    }
  }
  EXPECT_TRUE(box.shown().isEmpty());
}

// kill -9 at the moments of a rewrite where the old waveform is gone or the
// new one is about to take its name: a whole waveform is there after either.
TEST_F(TWaveformJobTest, AKillWhileReplacingLeavesAWholeWaveform) {
  const QString media = dir.filePath("tones.wav");
  ASSERT_TRUE(QFile::copy(MediaFixtures::file(MediaFixtures::Media::TonesWav), media));
  const QString wform = dir.filePath("tones.wForm");
  ASSERT_EQ(run(media, true), TWaveformJob::kDone);
  const QByteArray whole = contents(wform);
  for (const char *point : {"unlink", "rename"}) {
    SCOPED_TRACE(point);
    QProcessEnvironment env;
    env.insert("SONVERA_REWRITE_MEDIA", media);
    env.insert("SONVERA_REWRITE_KILL", point);
    const KillPoint::ChildEnd end =
        KillPoint::RunChild("TWaveformJobTest.ChildRewritesTheWaveform", env);
    EXPECT_TRUE(end.Killed || end.ExitCode == 0) << end.Output.toStdString();
    EXPECT_EQ(contents(wform), whole);
    TwaveformPicInfo picture;
    EXPECT_TRUE(picture.LoadWaveformPicture(wform, true));
  }
  EXPECT_TRUE(box.shown().isEmpty());
}

// The child of the test above (and of scripts/kill-runs, which kills it at
// random moments): it rewrites the waveform, killed at the point asked for.
TEST_F(TWaveformJobTest, ChildRewritesTheWaveform) {
  const QString media = qEnvironmentVariable("SONVERA_REWRITE_MEDIA");
  if (media.isEmpty()) GTEST_SKIP() << "run as a child only";
  const QString point = qEnvironmentVariable("SONVERA_REWRITE_KILL");
  if (point == "unlink") KillPoint::Arm(KillPoint::At::AfterUnlink, ".wForm");
  if (point == "rename") KillPoint::Arm(KillPoint::At::BeforeRename, ".wForm");
  QString error;
  EXPECT_EQ(run(media, true, &error), TWaveformJob::kDone) << error.toStdString();
}

TEST_F(TWaveformJobTest, AllNumberedNamesTakenFailsAndLeavesNoWorkFile) {
  const QString media = dir.filePath("tones.wav");
  ASSERT_TRUE(QFile::copy(MediaFixtures::file(MediaFixtures::Media::TonesWav), media));
  writeFile(dir.filePath("tones.wForm"));
  for (int n = 1; n <= 9; ++n) writeFile(dir.filePath(QString::asprintf("tones.%02d.wForm", n)));
  QString error;
  EXPECT_EQ(run(media, false, &error), TWaveformJob::kError);
  EXPECT_TRUE(error.contains(".01 to .09")) << error.toStdString();
  EXPECT_TRUE(workFiles(dir.path()).isEmpty());
  EXPECT_EQ(contents(dir.filePath("tones.wForm")), "old");
  EXPECT_TRUE(job.OutputPath().isEmpty());
}

// A recorder that never wrote its sound leaves a WAV header alone, with a data size of 0 or of
// 0xFFFFFFFF (never set).
TEST_F(TWaveformJobTest, MediaWithoutSoundOrMissingFails) {
  QTemporaryDir made;
  const QString headerOnly = made.filePath("header only.wav");
  writeFile(headerOnly, GeneratorTestKit::PcmWav16(1, 44100, {}));
  QByteArray unsetSize = GeneratorTestKit::PcmWav16(1, 44100, {});
  unsetSize.replace(unsetSize.size() - 4, 4, QByteArray(4, '\xFF'));
  const QString unset = made.filePath("size never set.wav");
  writeFile(unset, unsetSize);
  struct Row {
    const char *name;
    QString media;
  } rows[] = {
      {"no audio", MediaFixtures::file(MediaFixtures::Media::VideoOnlyMp4)},
      {"garbage", MediaFixtures::file(MediaFixtures::Media::GarbageMp3)},
      {"missing", dir.filePath("none.wav")},
      {"a WAV header, data size 0", headerOnly},
      {"a WAV header, data size never set", unset},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString media = dir.filePath(QFileInfo(row.media).fileName());
    QFile::copy(row.media, media);
    QString error;
    EXPECT_EQ(run(media, true, &error), TWaveformJob::kError);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(workFiles(dir.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(WaveformPathFor(media, {})));
  }
}

TEST_F(TWaveformJobTest, ACancelledRunKeepsTheExistingWaveform) {
  QString error;
  const QString source = MediaFixtures::longMp3(10, false, &error);
  ASSERT_FALSE(source.isEmpty()) << error.toStdString();
  const QString media = dir.filePath("long.mp3");
  ASSERT_TRUE(QFile::link(source, media));
  writeFile(dir.filePath("long.wForm"));
  job.SetGraphProgress([&](qint64 position, qint64, qint64) {
    if (position > 20 * TDxConverterBase::k100nsPerSecond) job.Cancel();
  });
  EXPECT_EQ(run(media, true), TWaveformJob::kCancelled);
  EXPECT_EQ(contents(dir.filePath("long.wForm")), "old");
  EXPECT_TRUE(workFiles(dir.path()).isEmpty());
}

// The timeline of bursts with pauses of at least 0.5 s, with the 100 ms margin:
// each entry starts up to two frames before (burst start - 100 ms) and ends up
// to two frames after (burst end + 100 ms).
TEST_F(TWaveformJobTest, TimelineEntriesFollowTheBursts) {
  const QString media = dir.filePath("bursts.wav");
  const QList<GeneratorTestKit::BurstMs> bursts =
      GeneratorTestKit::WriteBurstWav(media, {1.2, 0.8, 2.0, 1.5, 0.6}, {0.5, 0.9, 0.6, 1.4});
  ASSERT_EQ(bursts.size(), 5);
  ASSERT_EQ(run(media, true), TWaveformJob::kDone);
  TimelineSettings settings;  // the form's start-up values
  const QString srt = dir.filePath("bursts.auto.srt");
  QString error;
  ASSERT_TRUE(CutTimeline(job.OutputPath(), settings, TimelineKind::Srt, srt, &error))
      << error.toStdString();
  TSrtHandle handle;
  ASSERT_TRUE(handle.LoadFromFile(srt));
  const qint32 frameMs = 1024 * 1000 / 44100 + 1;
  ASSERT_EQ(handle.GetCount(), bursts.size());
  for (int i = 0; i < bursts.size(); ++i) {
    SCOPED_TRACE(i);
    const qint32 begin = bursts[i].Begin - 100;
    const qint32 end = bursts[i].End + 100;
    // The pauses at the media start and end are measured against a noise
    // allowance that may take in the first or last frames of sound.
    const qint32 late = i == 0 ? 2 * frameMs : 0;
    const qint32 early = i + 1 == bursts.size() ? 2 * frameMs : 0;
    EXPECT_LE(handle.GetStart(i), begin + late);
    EXPECT_GE(handle.GetStart(i), begin - 2 * frameMs);
    EXPECT_GE(handle.GetEnd(i), end - early);
    EXPECT_LE(handle.GetEnd(i), end + 2 * frameMs);
  }
}

// Each row of a timeline cut from pauses holds one burst, whatever the kind,
// the margin, and whether the sound ends in a pause or in its last burst: no
// row of the pause at the end (the rows of an LRC and of a dictation run to
// the next row).
TEST_F(TWaveformJobTest, EveryTimelineRowHoldsASound) {
  TSubtitleRichText richText;
  ISubtitleRichText *const saved = SetSubtitleRichText(&richText);
  const QList<double> ends = {1.0, 0.0};
  for (const double end : ends) {
    const QString media = dir.filePath(QStringLiteral("end%1.wav").arg(end));
    const QList<GeneratorTestKit::BurstMs> bursts =
        GeneratorTestKit::WriteBurstWav(media, {1.2, 0.8, 1.5}, {0.6, 0.9}, end);
    ASSERT_EQ(bursts.size(), 3);
    ASSERT_EQ(run(media, true), TWaveformJob::kDone);
    for (const TimelineKind kind : {TimelineKind::Srt, TimelineKind::Lrc, TimelineKind::LrcRtf}) {
      for (const bool wide : {true, false}) {
        const QString target = dir.filePath(
            QStringLiteral("end%1.%2%3").arg(end).arg(wide).arg(TimelineExtension(kind)));
        SCOPED_TRACE(target.toStdString());
        TimelineSettings settings;
        settings.WideMargin = wide;
        QString error;
        ASSERT_TRUE(CutTimeline(job.OutputPath(), settings, kind, target, &error))
            << error.toStdString();
        std::unique_ptr<TSrtHandle_base> rows;
        if (kind == TimelineKind::LrcRtf) {
          auto dictation = std::make_unique<TLrcRtfHandle>();
          ASSERT_TRUE(dictation->CreateOwnEditorFromFile(target));
          rows = std::move(dictation);
        } else {
          rows = kind == TimelineKind::Lrc ? std::unique_ptr<TSrtHandle_base>(new TLrcHandle)
                                           : std::make_unique<TSrtHandle>();
          ASSERT_TRUE(rows->LoadFromFile(target));
        }
        ASSERT_EQ(rows->GetCount(), bursts.size());
        for (int i = 0; i < bursts.size(); ++i) {
          const auto middle = [&](int k) { return (bursts[k].Begin + bursts[k].End) / 2; };
          EXPECT_LE(rows->GetStart(i), middle(i)) << i;
          EXPECT_GE(rows->GetEnd(i), middle(i)) << i;
          if (i > 0) {
            EXPECT_GT(rows->GetStart(i), middle(i - 1)) << i;
          }
        }
      }
    }
  }
  SetSubtitleRichText(saved);
}

// A lesson that starts or ends with speech, with no pause before or after it:
// its first row starts at the lesson's start and its last row ends with the
// last whole frame, so no sound at either end falls outside a row.
TEST_F(TWaveformJobTest, SpeechAtTheLessonsEndsLiesInItsRows) {
  const struct {
    const char *name;
    QList<double> bursts, pauses;
  } rows[] = {
      {"speech from the first sample", {1.2, 0.8, 1.5, 0.0}, {0.6, 0.9, 1.0}},
      {"speech to the last sample", {0.0, 1.2, 0.8, 1.5}, {1.0, 0.6, 0.9}},
      {"speech at both ends", {1.2, 0.8, 1.5}, {0.6, 0.9}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const QString media = dir.filePath(QString("%1.wav").arg(row.name).replace(' ', '_'));
    const ToneBursts sound =
        MakeToneBursts(44100, 1, 16, row.bursts, row.pauses, PauseNoise::AboveZero);
    writeFile(media, GeneratorTestKit::PcmWav16(1, 44100, sound.pcm));
    ASSERT_EQ(run(media, true), TWaveformJob::kDone);
    const QString srt = dir.filePath(QString("%1.srt").arg(row.name).replace(' ', '_'));
    QString error;
    ASSERT_TRUE(CutTimeline(job.OutputPath(), TimelineSettings(), TimelineKind::Srt, srt, &error))
        << error.toStdString();
    TSrtHandle rows;
    ASSERT_TRUE(rows.LoadFromFile(srt));
    ASSERT_EQ(rows.GetCount(), 3);
    const qint64 soundEndMs = sound.bursts.last().end * 1000 / 44100;
    const qint32 frameMs = 1024 * 1000 / 44100 + 1;
    if (row.bursts.first() > 0) {
      EXPECT_EQ(rows.SavedStart(0), 0) << "the first sound lies in the first row";
    }
    if (row.bursts.last() > 0) {
      EXPECT_GE(rows.GetEnd(2), soundEndMs - frameMs) << "the last sound lies in the last row";
    }
  }
}

// A lesson with other sound in each channel, the learner's channel chosen:
// the waveform, from a WAV and from an MP3 alike, is that channel's, and the
// timeline holds that channel's sentences only.
// Two mono 16-bit sounds side by side, the shorter one padded with silence.
QByteArray stereoOf(const ToneBursts &left, const ToneBursts &right) {
  QByteArray stereo;
  for (qint64 i = 0; i < std::max(left.samples(), right.samples()); ++i) {
    stereo.append(i < left.samples() ? left.pcm.mid(i * 2, 2) : QByteArray(2, '\0'));
    stereo.append(i < right.samples() ? right.pcm.mid(i * 2, 2) : QByteArray(2, '\0'));
  }
  return stereo;
}

TEST_F(TWaveformJobTest, TheChosenChannelAloneIsAnalysed) {
  const ToneBursts left =
      MakeToneBursts(44100, 1, 16, {0.0, 0.6, 0.6}, {1.45, 1.9}, PauseNoise::AboveZero);
  const ToneBursts right =
      MakeToneBursts(44100, 1, 16, {1.0, 1.0, 1.0}, {1.5, 1.5}, PauseNoise::AboveZero);
  const QString wav = dir.filePath("sides.wav");
  writeFile(wav, GeneratorTestKit::PcmWav16(2, 44100, stereoOf(left, right)));
  const QString mp3 = dir.filePath("sides.mp3");
  ASSERT_EQ(QProcess::execute("ffmpeg", {"-nostdin", "-v", "error", "-y", "-i", wav, "-c:a",
                                         "libmp3lame", "-b:a", "192k", mp3}),
            0);
  const struct {
    int channel;
    const ToneBursts &sound;
  } sides[] = {{1, left}, {2, right}};
  for (const QString &media : {wav, mp3}) {
    for (const auto &side : sides) {
      SCOPED_TRACE(QStringLiteral("%1, channel %2").arg(media).arg(side.channel).toStdString());
      TWaveformJob::Settings settings;
      settings.Media = media;
      settings.Overwrite = true;
      settings.ChannelChoice = side.channel;
      ASSERT_EQ(job.Run(settings, nullptr), TWaveformJob::kDone);
      const QString srt = dir.filePath(QStringLiteral("sides%1.srt").arg(side.channel));
      QString error;
      ASSERT_TRUE(CutTimeline(job.OutputPath(), TimelineSettings(), TimelineKind::Srt, srt, &error))
          << error.toStdString();
      TSrtHandle rows;
      ASSERT_TRUE(rows.LoadFromFile(srt));
      QList<ToneBursts::Span> bursts;
      for (const ToneBursts::Span &burst : side.sound.bursts)
        if (burst.end > burst.begin) bursts.append(burst);
      ASSERT_EQ(rows.GetCount(), bursts.size());
      for (int i = 0; i < bursts.size(); ++i) {
        const qint64 middleMs = (bursts[i].begin + bursts[i].end) / 2 * 1000 / 44100;
        EXPECT_LE(rows.GetStart(i), middleMs) << i;
        EXPECT_GE(rows.GetEnd(i), middleMs) << i;
      }
    }
  }
}

// With the band-pass on as well, the crossings (counted on the sound before the band-pass) are
// the chosen channel's too: the waveform of a stereo lesson with one channel chosen is the
// waveform of that channel alone, crossing for crossing.
TEST_F(TWaveformJobTest, TheChosenChannelsCrossingsAreCountedBesideTheBandPass) {
  const ToneBursts voice =
      MakeToneBursts(44100, 1, 16, {0.8, 0.6, 0.7}, {0.9, 1.3}, PauseNoise::AcrossZero);
  const ToneBursts other =
      MakeToneBursts(44100, 1, 16, {0.5, 1.1, 0.9}, {0.6, 0.8}, PauseNoise::Pink);
  const ToneBursts *channels[] = {&voice, &other};
  const QString stereo = dir.filePath("sides.wav");
  writeFile(stereo, GeneratorTestKit::PcmWav16(2, 44100, stereoOf(voice, other)));
  const auto waveform = [&](const QString &media, int channel, twaveHandle &wave) {
    TWaveformJob::Settings settings;
    settings.Media = media;
    settings.ChannelChoice = channel;
    settings.BandPassOn = true;
    ASSERT_EQ(job.Run(settings, nullptr), TWaveformJob::kDone);
    ASSERT_TRUE(wave.LoadVolFile(job.OutputPath()));
  };
  for (int channel : {1, 2}) {
    SCOPED_TRACE(channel);
    const ToneBursts &alone = *channels[channel - 1];
    const QString mono = dir.filePath(QStringLiteral("alone%1.wav").arg(channel));
    const qint64 padding = std::max(voice.samples(), other.samples()) - alone.samples();
    writeFile(mono,
              GeneratorTestKit::PcmWav16(1, 44100, alone.pcm + QByteArray(padding * 2, '\0')));
    twaveHandle chosen, expected;
    ASSERT_NO_FATAL_FAILURE(waveform(stereo, channel, chosen));
    ASSERT_NO_FATAL_FAILURE(waveform(mono, 0, expected));
    ASSERT_EQ(chosen.Zcr.size(), expected.Zcr.size());
    EXPECT_EQ(chosen.Zcr, expected.Zcr);
    EXPECT_EQ(chosen.MaxZcr, expected.MaxZcr);
    EXPECT_EQ(chosen.Energy, expected.Energy);
  }
}

// A film whose sound starts after its picture (a camera's or a copy's delay) and stops a while
// between two sentences (packets missing, as in a recording) is heard at its time throughout: its
// rows are those of its sound placed by time (ffmpeg's decoding, silent where no packet is), the
// sentences after the gap starting where the same sound's start in a WAV file, that much later,
// in a Matroska and an MP4 film alike.
TEST_F(TWaveformJobTest, AFilmsSoundThatStartsLateOrStopsAWhileKeepsItsTimeInTheRows) {
  const QString wav = dir.filePath("bursts.wav");
  ASSERT_EQ(GeneratorTestKit::WriteBurstWav(wav, {1.2, 0.8, 1.5, 0.9}, {0.6, 0.9, 0.7}).size(), 4);
  const auto rowsOf = [&](const QString &media, TSrtHandle &rows) {
    ASSERT_EQ(run(media, true), TWaveformJob::kDone);
    const QString srt = media + ".srt";
    QString error;
    ASSERT_TRUE(CutTimeline(job.OutputPath(), TimelineSettings(), TimelineKind::Srt, srt, &error))
        << error.toStdString();
    ASSERT_TRUE(rows.LoadFromFile(srt));
  };
  TSrtHandle expected;
  ASSERT_NO_FATAL_FAILURE(rowsOf(wav, expected));
  ASSERT_EQ(expected.GetCount(), 4);
  constexpr qint32 kLateMs = 1500, kGapMs = 1000;
  // The gap: in the pause before the third sentence.
  const qint32 gapAtMs = kLateMs + (expected.GetEnd(1) + expected.GetStart(2)) / 2;
  const qint32 frameMs = 1024 * 1000 / 44100 + 1;
  for (const char *film : {"late.mkv", "late.mp4"}) {
    SCOPED_TRACE(film);
    const QString coded = dir.filePath(QString("coded-") + film), media = dir.filePath(film);
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                           "color=c=gray:s=64x48:r=10:d=11", "-itsoffset", "1.5",
                                           "-i", wav, "-c:v", "mpeg4", coded}),
              0);
    ASSERT_EQ(QProcess::execute(
                  "ffmpeg", {"-nostdin", "-v", "error", "-y", "-i", coded, "-c", "copy", "-bsf:a",
                             QString("setts=ts=TS+if(gte(TS*TB\\,%1)\\,%2/TB\\,0)")
                                 .arg(gapAtMs / 1000.0)
                                 .arg(kGapMs / 1000.0),
                             media}),
              0);
    const QString placed = media + ".wav";
    ASSERT_EQ(QProcess::execute("ffmpeg", {"-nostdin", "-v", "error", "-y", "-i", media, "-af",
                                           "aresample=async=1:first_pts=0", placed}),
              0);
    TSrtHandle byTime, rows;
    ASSERT_NO_FATAL_FAILURE(rowsOf(placed, byTime));
    ASSERT_NO_FATAL_FAILURE(rowsOf(media, rows));
    ASSERT_EQ(rows.GetCount(), byTime.GetCount());
    for (int i = 0; i < rows.GetCount(); ++i) {
      EXPECT_NEAR(rows.GetStart(i), byTime.GetStart(i), 2 * frameMs) << i;
      EXPECT_NEAR(rows.GetEnd(i), byTime.GetEnd(i), 2 * frameMs) << i;
    }
    // Where each sentence after the gap ends follows the quiet level, which the gap's silence
    // moves; where it starts does not.
    for (int back = 1; back <= 2; ++back) {
      const int i = rows.GetCount() - back, sound = expected.GetCount() - back;
      ASSERT_GE(i, 0);
      EXPECT_NEAR(rows.GetStart(i), expected.GetStart(sound) + kLateMs + kGapMs, 2 * frameMs) << i;
    }
  }
}

// However a WAV file lays its 16-bit sound out (in 24 bits or in floats, behind an extensible
// format, after chunks of tags and an odd-sized one, under a data size a recorder never set),
// which the decoders read rather than the plain WAV's reading, its waveform is the plain
// file's, frame for frame.
TEST_F(TWaveformJobTest, AWavsLayoutLeavesItsWaveformAsItIs) {
  const ToneBursts sound = MakeToneBursts(44100, 1, 16, {0.8, 0.6}, {0.7}, PauseNoise::Pink);
  const QByteArray plain = GeneratorTestKit::PcmWav16(1, 44100, sound.pcm);
  constexpr qsizetype kFormatAt = 12, kDataAt = 36;  // where the plain file's chunks start
  const QByteArray pcmFormat = plain.mid(kFormatAt + 8, 16);
  const auto chunk = [](const char *id, const QByteArray &body) {
    QByteArray bytes = QByteArray(id, 4) + QByteArray(4, '\0') + body;
    qToLittleEndian(quint32(body.size()), bytes.data() + 4);
    return body.size() % 2 ? bytes + '\0' : bytes;
  };
  // The plain file with `format` for its format chunk, `before` ahead of its data and its data
  // size set to `dataSize` (the true one when -1).
  const auto laidOut = [&](const QByteArray &format, const QByteArray &before, qint64 dataSize) {
    QByteArray data = plain.mid(kDataAt);
    if (dataSize >= 0) qToLittleEndian(quint32(dataSize), data.data() + 4);
    return "RIFF" + QByteArray(4, '\0') + "WAVE" + chunk("fmt ", format) + before + data;
  };
  QByteArray extensible = pcmFormat;
  qToLittleEndian(quint16(0xFFFE), extensible.data());
  // The extension: 16 valid bits, the centre speaker, then the PCM subformat.
  extensible += QByteArray::fromHex("16001000040000000100000000001000800000aa00389b71");
  const QByteArray tags = chunk("LIST", "INFOINAM" + QByteArray::fromHex("06000000") + "Lesson") +
                          chunk("junk", QByteArray(13, 'j'));
  const struct {
    const char *name;
    QByteArray bytes;  // empty: made by ffmpeg with `codec`
    const char *codec;
  } rows[] = {
      {"24-bit", {}, "pcm_s24le"},
      {"32-bit float", {}, "pcm_f32le"},
      {"extensible", laidOut(extensible, {}, -1), nullptr},
      {"tags and an odd chunk", laidOut(pcmFormat, tags, -1), nullptr},
      {"data size 0", laidOut(pcmFormat, {}, 0), nullptr},
      {"data size never set", laidOut(pcmFormat, tags, 0xFFFFFFFF), nullptr},
  };
  const QString plainPath = dir.filePath("plain.wav");
  writeFile(plainPath, plain);
  twaveHandle expected;
  ASSERT_EQ(run(plainPath, true), TWaveformJob::kDone);
  ASSERT_TRUE(expected.LoadVolFile(job.OutputPath()));
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const QString media = dir.filePath(QString(row.name).replace(' ', '_') + ".wav");
    if (row.codec) {
      ASSERT_EQ(QProcess::execute("ffmpeg", {"-nostdin", "-v", "error", "-y", "-i", plainPath,
                                             "-c:a", row.codec, media}),
                0);
    } else {
      writeFile(media, row.bytes);
    }
    ASSERT_EQ(run(media, true), TWaveformJob::kDone);
    twaveHandle wave;
    ASSERT_TRUE(wave.LoadVolFile(job.OutputPath()));
    ASSERT_EQ(wave.Energy.size(), expected.Energy.size());
    EXPECT_EQ(wave.Energy, expected.Energy);
    EXPECT_EQ(wave.Zcr, expected.Zcr);
  }
}

TEST(TimelineCutTest, KindsAndDamagedWaveforms) {
  EXPECT_EQ(TimelineKindOfText("字幕(.Srt)"), TimelineKind::Srt);
  EXPECT_EQ(TimelineKindOfText("歌詞(.Lrc)"), TimelineKind::Lrc);
  EXPECT_EQ(TimelineKindOfText("聽寫(.Lrc-Rtf)"), TimelineKind::LrcRtf);
  EXPECT_EQ(TimelineExtension(TimelineKind::Lrc), ".auto.lrc");
  QTemporaryDir dir;
  const QString wform = dir.filePath("bad.wForm");
  writeFile(wform, QByteArray(300, 'x'));
  const QString target = dir.filePath("bad.auto.srt");
  writeFile(target, "kept");
  ScriptedMessageBox box;
  QString error;
  EXPECT_FALSE(CutTimeline(wform, {}, TimelineKind::Srt, target, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(contents(target), "kept");
}

}  // namespace
