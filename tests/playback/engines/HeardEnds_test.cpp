#include "HeardEnds.h"

#include "playback/player/Tmp_base.h"
#include "support/HeardRetry.h"
#include "support/MediaFixtures.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The sound runs on through every end, so whatever the player lets through is heard.
const std::vector<std::pair<qint32, qint32>> kHeardSentences = {
    {500, 900}, {1700, 2150}, {3100, 3437}, {4800, 5311}};

// Heard in real time: a play heard wrong may be played again once in the program (HeardRetry).
HeardEnds::Result PlayUntilRight(quint8 engine, qint32 tempo, const QString &media,
                                 const std::function<bool(const HeardEnds::Result &)> &right) {
  HeardEnds::Result heard = HeardEnds::Play(engine, tempo, media, kHeardSentences);
  if (!right(heard) && HeardRetry::Allow(HeardEnds::Describe(heard, engine, tempo)))
    heard = HeardEnds::Play(engine, tempo, media, kHeardSentences);
  return heard;
}

// Both engines, at the common tempo and slowed.
const struct EngineAtTempo {
  const char *name;
  quint8 engine;
  qint32 tempo;
} kEnginesAtTempos[] = {{"DirectShow 1.0", kEngineDirectShow, 1000},
                        {"DirectShow 0.5", kEngineDirectShow, 500},
                        {"BASS 1.0", kEngineBass, 1000},
                        {"BASS 0.5", kEngineBass, 500}};

TEST(HeardEnds, NothingPastASentenceEndIsHeardOnEitherEngineAtAnyTempo) {
  const QString media = HeardEnds::ContinuousSpeechMp3(8);
  ASSERT_FALSE(media.isEmpty()) << "ffmpeg could not make the file";
  // At most the few ms of the fade are heard past the sentence's length. At
  // tempo 1.0 it is heard to its end; slowed, the stretch of a short sentence
  // comes out a little shorter than its length at the tempo, and whether its
  // end is heard is traced in the media (the test below).
  const auto lowest = [](qint32 tempo) { return tempo == 1000 ? -1.0 : -1e9; };
  auto endsRight = [&](const HeardEnds::Result &heard, qint32 tempo) {
    return heard.error.isEmpty() &&
           std::all_of(heard.latenessMs.begin(), heard.latenessMs.end(),
                       [&](double ms) { return ms >= lowest(tempo) && ms <= 8.0; });
  };
  for (const auto &row : kEnginesAtTempos) {
    SCOPED_TRACE(row.name);
    const HeardEnds::Result heard = PlayUntilRight(
        row.engine, row.tempo, media,
        [&](const HeardEnds::Result &played) { return endsRight(played, row.tempo); });
    ASSERT_TRUE(heard.error.isEmpty()) << heard.error.toStdString();
    for (double lateMs : heard.latenessMs) {
      EXPECT_GE(lateMs, lowest(row.tempo));
      EXPECT_LE(lateMs, 8.0);
    }
  }
}

// Traced back to the media, at every tempo: each sentence starts on its first
// sample and its last sound comes from its last 10 ms, never from before them.
TEST(HeardEnds, TheLastSoundComesFromTheSentenceEndAtEveryTempo) {
  const QString media = HeardEnds::ContinuousSpeechMp3(8);
  ASSERT_FALSE(media.isEmpty()) << "ffmpeg could not make the file";
  const EngineAtTempo rows[] = {{"DirectShow 0.5", kEngineDirectShow, 500},
                                {"DirectShow 1.0", kEngineDirectShow, 1000},
                                {"DirectShow 2.0", kEngineDirectShow, 2000},
                                {"BASS 0.5", kEngineBass, 500},
                                {"BASS 0.75", kEngineBass, 750},
                                {"BASS 1.0", kEngineBass, 1000},
                                {"BASS 1.5", kEngineBass, 1500},
                                {"BASS 2.0", kEngineBass, 2000}};
  const auto right = [](const HeardEnds::Result &heard) {
    if (!heard.error.isEmpty()) return false;
    for (size_t i = 0; i < heard.contentEndMs.size(); ++i) {
      const double start = heard.startFromMs[i], end = heard.contentEndMs[i];
      if (!(std::abs(start) < 0.1 && end >= -0.1 && end <= 10.0)) return false;
    }
    return true;
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const HeardEnds::Result heard = PlayUntilRight(row.engine, row.tempo, media, right);
    ASSERT_TRUE(heard.error.isEmpty()) << heard.error.toStdString();
    for (size_t i = 0; i < heard.contentEndMs.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(heard.startFromMs[i], 0.0, 0.1);
      EXPECT_GE(heard.contentEndMs[i], -0.1);
      EXPECT_LE(heard.contentEndMs[i], 10.0);
    }
  }
}

// Threads this process makes from now on run on one processor only.
class OneProcessor {
 public:
  OneProcessor() {
    sched_getaffinity(0, sizeof m_allowed, &m_allowed);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &m_allowed)) {
        CPU_SET(cpu, &one);
        break;
      }
    sched_setaffinity(0, sizeof one, &one);
  }
  ~OneProcessor() { sched_setaffinity(0, sizeof m_allowed, &m_allowed); }

 private:
  cpu_set_t m_allowed{};
};

// Work that the system ranks above the ordinary, but below the sound device's
// own thread, keeps the processor busy while it lives: a thread of ordinary
// priority waits a fifth of a second and more for its turn, the device's
// thread does not.
class OutrankingWork {
 public:
  OutrankingWork() {
    std::atomic<int> tried{0}, raised{0};
    for (int i = 0; i < kThreads; ++i)
      m_threads.emplace_back([this, &tried, &raised] {
        raised += setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), kNice) == 0;
        ++tried;
        volatile unsigned long spin = 0;
        while (!m_stop) spin = spin + 1;
      });
    while (tried < kThreads) std::this_thread::yield();
    m_raised = raised == kThreads;
  }
  ~OutrankingWork() {
    m_stop = true;
    for (std::thread &thread : m_threads) thread.join();
  }
  // False where this rig may not raise a thread's priority.
  bool Raised() const { return m_raised; }

 private:
  static constexpr int kThreads = 16;
  static constexpr int kNice = -10;
  std::atomic<bool> m_stop{false};
  bool m_raised = false;
  std::vector<std::thread> m_threads;
};

// A film whose sound starts 1.5 s after its picture and stops for half a second at 6.2 s
// (packets missing, as in a recording), played sentence by sentence on the DirectShow engine, at
// the common tempo and slowed (the BASS engine plays only MP3 files, whose sound starts with
// them): a sentence after the sound's start is heard from its own time, also one just after the
// gap, which the decoder runs through from the picture's key frame before it, and one that
// begins before the sound stays silent up to the sound's time, as the picture runs.
TEST(HeardEnds, AFilmsSoundThatStartsLateOrStopsAWhileIsHeardAtItsTime) {
  const QString speech = HeardEnds::ContinuousSpeechMp3(8);
  ASSERT_FALSE(speech.isEmpty()) << "ffmpeg could not make the file";
  const QTemporaryDir dir;
  const QString coded = dir.filePath("coded.mkv"), film = dir.filePath("late.mkv");
  ASSERT_EQ(
      QProcess::execute("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                   "color=c=gray:s=64x48:r=10:d=11", "-itsoffset", "1.5", "-i",
                                   speech, "-c:v", "mpeg4", "-c:a", "pcm_s16le", coded}),
      0);
  constexpr qint32 kLateMs = 1500, kGapAtMs = 6200, kGapMs = 500;
  // The packets from the gap on come half a second later.
  ASSERT_EQ(QProcess::execute("ffmpeg",
                              {"-nostdin", "-v", "error", "-y", "-i", coded, "-c", "copy", "-bsf:a",
                               QString("setts=ts=TS+if(gte(TS*TB\\,%1)\\,%2/TB\\,0)")
                                   .arg(kGapAtMs / 1000.0)
                                   .arg(kGapMs / 1000.0),
                               film}),
            0);
  const auto frames = [](qint32 ms) { return qsizetype(ms) * 441 / 10 * 4; };
  const QByteArray sound = MediaFixtures::decodeWithFfmpeg(coded, 44100, 2);
  const QByteArray byTime =
      QByteArray(frames(kLateMs), '\0') + sound.left(frames(kGapAtMs - kLateMs)) +
      QByteArray(frames(kGapMs), '\0') + sound.mid(frames(kGapAtMs - kLateMs));
  for (const qint32 tempo : {1000, 500}) {
    SCOPED_TRACE(tempo);
    const HeardEnds::Result heard = HeardEnds::Play(
        kEngineDirectShow, tempo, film, {{3000, 4000}, {500, 2500}, {6800, 7800}}, {}, byTime);
    ASSERT_TRUE(heard.error.isEmpty()) << HeardEnds::Describe(heard, kEngineDirectShow, tempo);
    EXPECT_NEAR(heard.startFromMs[0], 0, 2) << "the first sound of the sentence after its start";
    EXPECT_GE(heard.soundAfterPlayMs[1], (kLateMs - 500) * 1000.0 / tempo - 30)
        << "the silence before the sound heard of the sentence that begins before it";
    EXPECT_NEAR(heard.startFromMs[2], 0, 2) << "the first sound of the sentence after the gap";
  }
}

// The threads that feed the sound device are not held up by such work on
// their processor: a sentence is heard whole, in one piece, on either engine
// at any tempo.
TEST(HeardEnds, ASentenceIsHeardWholeWhileOtherWorkKeepsTheProcessorBusy) {
  {
    const OutrankingWork probe;
    if (!probe.Raised()) GTEST_SKIP() << "this rig may not raise a thread's priority";
  }
  const QString media = HeardEnds::ContinuousSpeechMp3(8);
  ASSERT_FALSE(media.isEmpty()) << "ffmpeg could not make the file";
  for (const auto &row : kEnginesAtTempos) {
    SCOPED_TRACE(row.name);
    const OneProcessor pinned;
    std::unique_ptr<OutrankingWork> busy;
    const HeardEnds::Result heard = HeardEnds::Play(
        row.engine, row.tempo, media, {{1000, 2500}},
        [&](bool playing) { busy = playing ? std::make_unique<OutrankingWork>() : nullptr; });
    EXPECT_TRUE(heard.error.isEmpty()) << HeardEnds::Describe(heard, row.engine, row.tempo);
  }
}

}  // namespace
