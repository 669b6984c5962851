#include "HeardProgram.h"
#include "platform/filters/SdlDevices.h"
#include "playback/engines/BassLoader.h"
#include "playback/player/Tmp_base.h"
#include "shell/main_window/SonveraProgram.h"
#include "support/EventPump.h"
#include "support/HeardRetry.h"
#include "support/MediaFixtures.h"
#include "support/OpenAudioDevices.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using MediaFixtures::Media;

constexpr int kToneRows = 3;  // the rows of kTonesSrt: 0-1.5 s, 2-3.5 s, 4-5.5 s
constexpr double kToneRowMs[kToneRows][2] = {{0, 1500}, {2000, 3500}, {4000, 5500}};

// The tones as an MP3 lesson (played by the BASS engine) and as a WAV lesson
// (the DirectShow graph), each with its subtitle beside it.
struct SwitchLessons {
  QTemporaryDir dir;
  QString mp3, wav, error;

  SwitchLessons() {
    const QString tonesMp3 = MediaFixtures::file(Media::TonesMp3Cbr, &error);
    const QString tonesWav = MediaFixtures::file(Media::TonesWav, &error);
    if (tonesMp3.isEmpty() || tonesWav.isEmpty()) return;
    for (const auto &[from, name] :
         {std::pair{tonesMp3, "mp3lesson.mp3"}, std::pair{tonesWav, "wavlesson.wav"}}) {
      const QString to = dir.filePath(QLatin1String(name));
      QFile::copy(from, to);
      QFile srt(to.left(to.lastIndexOf('.')) + ".srt");
      if (srt.open(QIODevice::WriteOnly)) srt.write(MediaFixtures::kTonesSrt);
    }
    mp3 = dir.filePath("mp3lesson.mp3");
    wav = dir.filePath("wavlesson.wav");
  }
};

// The most SDL audio devices this process held open at once while it lives,
// looked at every few milliseconds from the event loop.
class DeviceWatch {
 public:
  DeviceWatch() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
    m_timer.start(5);
  }
  int Most() {
    look();
    return m_most;
  }

 private:
  void look() { m_most = std::max(m_most, OpenAudioDevices()); }
  QTimer m_timer;
  int m_most = 0;
};

// Opens the lesson as a drop does: true once it is ready, false as soon as
// the open failed.
bool OpenLesson(TFmSvPlayer_Main &window, const QString &media, int &failedOpens) {
  const int failedBefore = failedOpens;
  window.OpenFlow().OpenDroppedFiles({media});
  PumpFor(50);
  return PumpUntil(
             [&] { return failedOpens != failedBefore || window.MediaPlayer()->Open().Ready(); },
             20000) &&
         failedOpens == failedBefore;
}

// The whole program as a learner starts it, with its own settings folder; each
// failed open is counted.
struct SwitchProgram {
  QTemporaryDir userDir;
  HeadlessProgram program{userDir.path()};
  ScriptedMessageBox messages;
  std::unique_ptr<TFmSvPlayer_Main> window = CreateStartupForms(nullptr, new QWidget());
  int failedOpens = 0;

  SwitchProgram() {
    window->OpenFlow().SetOpenFailedPresenter([this] { ++failedOpens; });
  }
  bool Open(const QString &media) { return OpenLesson(*window, media, failedOpens); }
};

// The position moves on by a quarter second: the lesson plays.
bool PlaysOn(Tmp_base &player) {
  const qint32 from = player.GetPosition();
  return PumpUntil([&] { return player.GetPosition() >= from + 250; }, 20000);
}

// A learner opens an MP3 lesson, then a WAV lesson, then each again, in one
// program, stopping each before the next: the two are played by different
// engines, and each lesson opens and plays on the one sound output (SDL's dummy
// driver, as a system that has one, refuses a second), which it lets go when
// stopped; never are two open at once.
TEST(LessonSwitch, EachLessonOpensAndPlaysWhateverEnginePlayedTheOneBefore) {
  SwitchLessons lessons;
  ASSERT_FALSE(lessons.mp3.isEmpty()) << lessons.error.toStdString();
  BassShutdown();  // no device of an earlier test in this process
  SwitchProgram run;
  DeviceWatch devices;
  for (const QString &media : {lessons.mp3, lessons.wav, lessons.mp3, lessons.wav}) {
    SCOPED_TRACE(media.toStdString());
    ASSERT_TRUE(run.Open(media)) << "the lesson did not open";
    Tmp_base &player = *run.window->MediaPlayer();
    if (!player.IsPlaying()) player.PlayByUser(nullptr);
    EXPECT_TRUE(PlaysOn(player));
    EXPECT_EQ(OpenAudioDevices(), 1) << "the lesson plays on one device";
    player.StopByUser(nullptr);
    EXPECT_EQ(OpenAudioDevices(), 0) << "a stopped lesson holds no sound device";
  }
  EXPECT_EQ(devices.Most(), 1) << "never two sound devices open at once";
  run.window.reset();
  BassShutdown();
  EXPECT_EQ(OpenAudioDevices(), 0);
}

// A lesson that opens but proves empty (a WAV without one sample) is refused
// with a message, and holds no sound device after it: the next lesson plays.
TEST(LessonSwitch, AnEmptyLessonRefusedHoldsNoSoundDevice) {
  SwitchLessons lessons;
  ASSERT_FALSE(lessons.mp3.isEmpty()) << lessons.error.toStdString();
  const QString empty = lessons.dir.filePath("empty.wav");
  ASSERT_EQ(
      QProcess::execute("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo",
                                   "-t", "0", "-c:a", "pcm_s16le", empty}),
      0);
  BassShutdown();
  SwitchProgram run;
  run.window->OpenFlow().OpenDroppedFiles({empty});
  PumpFor(50);
  ASSERT_TRUE(PumpUntil([&] { return MainWindowRigAccess::openSettled(*run.window); }, 20000));
  PumpFor(200);
  EXPECT_FALSE(run.window->MediaPlayer()->Open().Ready());
  ASSERT_EQ(run.messages.shown().size(), 1) << "the learner is told";
  EXPECT_TRUE(run.messages.shown().at(0).text.contains("bad media file"));
  EXPECT_EQ(OpenAudioDevices(), 0) << "the refused lesson holds no sound device";
  ASSERT_TRUE(run.Open(lessons.wav));
  EXPECT_TRUE(PlaysOn(*run.window->MediaPlayer()));
  run.window.reset();
  BassShutdown();
}

void quietOtherOutput(void *, uint8_t *stream, int len) { std::fill(stream, stream + len, 0); }

// Another program holds the only sound output: each lesson is told it cannot
// get the sound device, never that its file is damaged, in the words of its
// engine; once the device is free, the same lessons open and play.
TEST(LessonSwitch, WithoutASoundDeviceTheLearnerIsToldSoNotThatTheFileIsDamaged) {
  SwitchLessons lessons;
  ASSERT_FALSE(lessons.mp3.isEmpty()) << lessons.error.toStdString();
  BassShutdown();
  SwitchProgram run;
  uint32_t otherProgram = OpenSdlAudioDevice({}, false, 44100, 2, 1024, quietOtherOutput, nullptr);
  ASSERT_NE(otherProgram, 0u);
  const struct {
    QString media;
    const char *told;
  } rows[] = {
      {lessons.wav, "The sound device can't be opened"},
      {lessons.mp3, "bass.dll Can't initialize device"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.media.toStdString());
    const qsizetype shownBefore = run.messages.shown().size();
    run.window->OpenFlow().OpenDroppedFiles({row.media});
    ASSERT_TRUE(PumpUntil([&] { return run.messages.shown().size() > shownBefore; }, 20000))
        << "the learner is told";
    PumpFor(200);
    ASSERT_EQ(run.messages.shown().size(), shownBefore + 1);
    EXPECT_TRUE(run.messages.shown().back().text.contains(QLatin1String(row.told)))
        << run.messages.shown().back().text.toStdString();
    EXPECT_EQ(run.failedOpens, 0) << "no advice on damaged files";
  }
  CloseSdlAudioDevice(otherProgram);
  for (const QString &media : {lessons.wav, lessons.mp3}) {
    SCOPED_TRACE(media.toStdString());
    ASSERT_TRUE(run.Open(media));
    Tmp_base &player = *run.window->MediaPlayer();
    if (!player.IsPlaying()) player.PlayByUser(nullptr);
    EXPECT_TRUE(PlaysOn(player));
  }
  run.window.reset();
  BassShutdown();
}

// What one session heard: the WAV's round from roundFrom on, the MP3 opened
// again from againFrom on (at againAtMs); empty `error` when it ran through.
struct SwitchHeard {
  QByteArray heard;
  long roundFrom = 0, againFrom = 0;
  qint32 againAtMs = 0;
  int repeats = 0, mostDevices = 0;
  std::string error;
};

SwitchHeard Failed(const char *what) {
  SwitchHeard out;
  out.error = what;
  return out;
}

SwitchHeard HearTheSwitch(const SwitchLessons &lessons) {
  SwitchHeard out;
  HeardProgram program;
  DeviceWatch devices;
  if (!program.Open(lessons.mp3)) return Failed("the MP3 did not open");
  Tmp_base &player = *program.Window().MediaPlayer();
  program.Window().RepeatPauseBox()->setCurrentIndex(1);  // "0.5" second
  program.Window().Action(QStringLiteral("ActRepMdSent"))->trigger();
  if (!player.IsPlaying()) player.PlayByUser(nullptr);
  program.HearFor(500);
  player.PauseByUser(nullptr);
  out.roundFrom = program.Settle();

  // The next lesson plays from its start in the repeat mode the learner chose.
  if (!program.Open(lessons.wav)) return Failed("the WAV did not open");
  out.repeats = player.Repeat().RepeatCount;
  // Until every play of every sentence has ended and the pause after it began
  // (both judged in one reading of what was heard).
  PumpUntil(
      [&] {
        const QByteArray sofar = program.Heard().mid(qsizetype(out.roundFrom) * kHeardFrameBytes);
        const auto runs = HeardRuns(sofar);
        const long frames = long(sofar.size() / kHeardFrameBytes);
        return int(runs.size()) >= kToneRows * out.repeats &&
               frames - runs[kToneRows * out.repeats - 1].last > MediaFixtures::kTonesRate / 5;
      },
      60000);
  player.PauseByUser(nullptr);

  if (!program.Open(lessons.mp3)) return Failed("the MP3 did not open again");
  if (!player.IsPlaying()) player.PlayByUser(nullptr);
  out.againAtMs = player.GetPosition();
  out.againFrom = program.HeardFrames();
  program.HearFor(1500);
  out.heard = program.Heard();
  out.mostDevices = devices.Most();
  return out;
}

// Each play of each sentence of the WAV's round: where its first and last
// sounds come from in the WAV (ms), -1 where it is not from there.
std::vector<std::pair<double, double>> PlaysHeard(const SwitchHeard &got, const QByteArray &wav) {
  std::vector<std::pair<double, double>> plays;
  const auto runs = HeardRuns(got.heard.mid(qsizetype(got.roundFrom) * kHeardFrameBytes));
  for (size_t i = 0; i < runs.size() && i < size_t(kToneRows * got.repeats); ++i) {
    const int k = int(i) / got.repeats;
    plays.emplace_back(HeardMsNear(wav, got.heard, got.roundFrom + runs[i].first, kToneRowMs[k][0]),
                       LastHeardMs(wav, got.heard, got.roundFrom + runs[i].last, kToneRowMs[k][1]));
  }
  return plays;
}

std::string Describe(const SwitchHeard &got, const QByteArray &wav) {
  std::string text = "the WAV's round after the MP3 not heard whole; plays (ms):";
  for (const auto &[first, last] : PlaysHeard(got, wav))
    text += " " + std::to_string(int(first)) + "-" + std::to_string(int(last));
  return text;
}

bool HeardWhole(const SwitchHeard &got, const QByteArray &wav) {
  const auto plays = PlaysHeard(got, wav);
  if (got.repeats < 1 || plays.size() != size_t(kToneRows * got.repeats)) return false;
  for (size_t i = 0; i < plays.size(); ++i) {
    const int k = int(i) / got.repeats;
    if (std::abs(plays[i].first - kToneRowMs[k][0]) > 25 ||
        std::abs(plays[i].second - kToneRowMs[k][1]) > 25)
      return false;
  }
  return true;
}

// The same as heard (SDL's disk driver keeps what the program plays): "Repeat
// each sentence" chosen on the MP3 lesson, the WAV lesson opened next is heard
// whole in it, each sentence from its first sound to its last, each time; the
// MP3 lesson opened again is heard too.
TEST(LessonSwitchHeard, ARepeatRoundOfTheLessonOpenedAfterAnotherIsHeardWhole) {
  SwitchLessons lessons;
  ASSERT_FALSE(lessons.mp3.isEmpty()) << lessons.error.toStdString();
  const QByteArray wav = MediaFixtures::decodeWithFfmpeg(lessons.wav);
  SwitchHeard got = HearTheSwitch(lessons);
  ASSERT_EQ(got.error, "");
  // Heard in real time: a round heard wrong may be heard again once in the program.
  if (!HeardWhole(got, wav) && HeardRetry::Allow(Describe(got, wav))) got = HearTheSwitch(lessons);
  ASSERT_EQ(got.error, "");
  EXPECT_EQ(got.mostDevices, 1) << "never two sound devices open at once";

  const auto plays = PlaysHeard(got, wav);
  ASSERT_FALSE(plays.empty()) << "nothing of the WAV lesson reached the disk driver";
  ASSERT_EQ(plays.size(), size_t(kToneRows * got.repeats));
  for (size_t i = 0; i < plays.size(); ++i) {
    const int k = int(i) / got.repeats;
    SCOPED_TRACE("play " + std::to_string(i) + " of sentence " + std::to_string(k));
    EXPECT_NEAR(plays[i].first, kToneRowMs[k][0], 25) << "its first sound";
    EXPECT_NEAR(plays[i].second, kToneRowMs[k][1], 25) << "its last sound";
  }
  const QByteArray mp3 = MediaFixtures::decodeWithFfmpeg(lessons.mp3);
  EXPECT_GE(FirstHeardMs(mp3, got.heard, got.againFrom, got.againAtMs), 0)
      << "the MP3 lesson opened again is heard";
}

}  // namespace
