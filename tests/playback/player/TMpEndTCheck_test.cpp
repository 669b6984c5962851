#include "PlayerFakes.h"

#include "playback/player/TMpEndTCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An engine event from the log: virtual time and the position it names.
struct Event {
  qint64 at;
  qint64 value;
};

// Events of one kind ("pause at", "seek", "play from") at or after fromMs.
std::vector<Event> EventsOf(const PlayerRig &rig, const QString &kind, qint64 fromMs = 0) {
  std::vector<Event> out;
  for (const QString &line : rig.log) {
    const QStringList words = line.split(' ');
    if (words.size() < 3 || words.mid(1, words.size() - 2).join(' ') != kind) continue;
    const Event e{words.first().toLongLong(), words.last().toLongLong()};
    if (e.at >= fromMs) out.push_back(e);
  }
  return out;
}

// A file of three sentences, playing from startMs in the given mode.
struct SentenceRig : PlayerRig {
  explicit SentenceRig(quint8 mode) {
    OpenReady();
    bar->rows = {{1000, 3000}, {4000, 6000}, {7000, 9000}};
    player->SetRepeatMode(mode);
    player->SetRepeatCount(2);
  }
  void PlaySentenceAt(qint64 t) { player->GotoTime(true, nullptr, t); }
};

TEST(EndWatchdog, PauseAtSentenceEndStopsOncePerCrossing) {
  SentenceRig rig(kRepeatPauseAtEnd);
  rig.PlaySentenceAt(1000);
  rig.clock.At(2000, [&] { rig.player->SeekTo(1500); });  // back inside: no end
  rig.clock.At(5000, [&] { rig.player->TogglePause(nullptr); });
  rig.clock.RunUntil(12000);
  const auto pauses = EventsOf(rig, "pause at", 2100);
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_GE(pauses[0].value, 2999);
  EXPECT_LE(pauses[0].value, 2999 + 10);
  EXPECT_GE(pauses[1].value, 5999);  // resumed at the end: on to the next sentence's end
  EXPECT_LE(pauses[1].value, 5999 + 10);
  EXPECT_EQ(rig.Events("button paused").size(), 2);
}

TEST(EndWatchdog, PositionExactlyOnTheStopEndsTheSectionOnce) {
  // One of these stops falls exactly on a tick's position.
  for (qint32 stop = 2000; stop < 2010; ++stop) {
    SCOPED_TRACE(stop);
    SentenceRig rig(kRepeatAbKey);
    rig.player->ABKeyPress(true);  // A set, no loop: the section end only syncs and plays on
    const qint64 start = rig.clock.now;
    rig.player->SetSection(1000, stop);
    rig.player->Play();
    rig.clock.RunUntil(start + 2000);
    EXPECT_EQ(rig.host->mainTimerTicks, 1);
    EXPECT_TRUE(rig.engine->IsPlaying());
  }
}

TEST(EndWatchdog, OnlyAStepThatPlaysOnLetsTheHeldSoundFollow) {
  // The engine holds back the sound past a stop until the end step decides;
  // the stop at 3000 is crossed 2050 ms after the start (the seek to 1000 took 50 ms).
  const struct {
    const char *name;
    quint8 mode;
    int abKeyPresses;   // 1: A set, 2: A and B set
    qint64 releasedBy;  // -1: never released
  } rows[] = {
      {"normal: plays on at once", kRepeatNormal, 0, 2060},
      {"A set, no loop: plays on at once", kRepeatAbKey, 1, 2060},
      {"A-B loop: seeks back, then plays", kRepeatAbKey, 2, 2300},
      {"pause at sentence end", kRepeatPauseAtEnd, 0, -1},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    SentenceRig rig(row.mode);
    for (int press = 0; press < row.abKeyPresses; ++press) rig.player->ABKeyPress(press == 0);
    const qint64 start = rig.clock.now;
    rig.player->SetSection(1000, 3000);
    rig.player->Play();
    rig.clock.RunUntil(start + 2500);
    const auto releases = EventsOf(rig, "release hold at", start);
    if (row.releasedBy < 0) {
      EXPECT_TRUE(releases.empty());
      continue;
    }
    ASSERT_FALSE(releases.empty());
    EXPECT_GE(releases[0].at - start, 2050);  // once the step has decided
    EXPECT_LE(releases[0].at - start, row.releasedBy);
  }
}

TEST(EndWatchdog, StopBeyondTheMediaEndEndsAtTheMediaEnd) {
  SentenceRig rig(kRepeatPauseAtEnd);
  rig.player->SetSection(58000, 70000);
  rig.player->Play();
  rig.clock.RunUntil(5000);
  // The media end, not a sentence end: restarted from 0, stopping at the first sentence.
  EXPECT_EQ(rig.log.count("stop at sentence end"), 1);
  std::vector<qint64> seeks;
  for (const Event &e : EventsOf(rig, "seek", 100)) seeks.push_back(e.value);
  EXPECT_EQ(seeks, std::vector<qint64>({0}));
  EXPECT_EQ(rig.player->Marks().StopMs, 2999);
  EXPECT_TRUE(rig.engine->IsPlaying());
}

TEST(EndWatchdog, IdleWhileOpeningNotReadyOrLocked) {
  struct Row {
    const char *name;
    std::function<void(Tmp_base &)> setup;
  } rows[] = {
      {"opening", [](Tmp_base &p) { p.SetOpenPhase(TOpenPhase::Opening); }},
      {"not ready", [](Tmp_base &p) { p.SetOpenPhase(TOpenPhase::Idle); }},
      {"locked", [](Tmp_base &p) { p.SetLocked(true); }},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SentenceRig rig(kRepeatPauseAtEnd);
    rig.PlaySentenceAt(1000);
    row.setup(*rig.player);
    rig.clock.RunUntil(4000);
    EXPECT_TRUE(rig.Events("button paused").isEmpty());
  }
}

TEST(SentenceRepeat, PlaysEachSentenceRepeatCountTimesWithThePause) {
  struct Row {
    const char *name;
    qint32 pauseMs;
    bool skipNoDialog;
    qint64 firstPauseToPlay;   // end of the first play to the second play
    qint64 nextStart;          // where the next sentence starts playing
    qint64 secondPauseToPlay;  // end of the second play to the next sentence
  } rows[] = {
      // 100 ms pause, the checked seek's 50 ms, then 100 ms before play.
      {"no pause set", 0, false, 250, 3001, 50},
      {"no pause, gaps skipped", 0, true, 250, 4000, 150},
      {"700 ms pause", 700, false, 850, 3001, 750},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SentenceRig rig(kRepeatSentence);
    rig.player->SetPauseMs(row.pauseMs);
    rig.player->SetSkipNoDialog(row.skipNoDialog);
    rig.PlaySentenceAt(1500);
    rig.clock.RunUntil(6000);

    const auto seeks = EventsOf(rig, "seek");
    ASSERT_EQ(seeks.size(), 3u);
    EXPECT_EQ(seeks[0].value, 1000);  // the click goes to its sentence's start
    EXPECT_EQ(seeks[1].value, 1000);  // the second play
    EXPECT_EQ(seeks[2].value, row.nextStart);
    const auto pauses = EventsOf(rig, "pause at", 100);
    const auto plays = EventsOf(rig, "play from", 100);
    ASSERT_EQ(pauses.size(), 2u);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_NEAR(pauses[0].value, 3000, 10);
    EXPECT_NEAR(plays[0].at - pauses[0].at, row.firstPauseToPlay, 2);
    EXPECT_EQ(plays[0].value, 1000);
    EXPECT_NEAR(pauses[1].value, 3000, 10);
    EXPECT_NEAR(plays[1].at - pauses[1].at, row.secondPauseToPlay, 2);
    EXPECT_EQ(plays[1].value, row.nextStart);
    EXPECT_EQ(rig.player->Repeat().SectionA, 4000);
    EXPECT_EQ(rig.player->Repeat().RepeatsLeft, 2);
  }
}

TEST(SentenceRepeat, PauseAtLoopEndStopsAfterTheLastPlay) {
  SentenceRig rig(kRepeatSentence);
  rig.player->SetPauseAtLoopEnd(true);
  rig.player->SetPauseMs(500);  // not between plays with this option
  rig.PlaySentenceAt(1000);
  rig.clock.RunUntil(8000);
  const auto pauses = EventsOf(rig, "pause at", 100);
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_NEAR(pauses[1].value, 3000, 10);
  EXPECT_NEAR(pauses[1].at - pauses[0].at, 2000 + 50, 12);  // replayed at once
  EXPECT_EQ(rig.Events("button paused").size(), 1);
  EXPECT_TRUE(rig.engine->IsPaused());
}

TEST(SentenceRepeat, LearnerTakingOverDuringThePauseEndsIt) {
  struct Row {
    const char *name;
    std::function<void(Tmp_base &)> takeOver;
    qint32 sectionA;
    size_t seeks;
  } rows[] = {
      {"mode changed", [](Tmp_base &p) { p.SetRepeatMode(kRepeatPauseAtEnd); }, 1000, 0},
      {"section start moved",
       [](Tmp_base &p) { p.SetRepeatRange(1200, p.Repeat().SectionB, p.Repeat().RepeatsLeft); },
       1200, 0},
      {"waveform loop on", [](Tmp_base &p) { p.SetWaveSelLoop(nullptr, true, 1); }, 1000, 0},
      {"another sentence clicked", [](Tmp_base &p) { p.GotoTime(true, nullptr, 4500); }, 4000, 1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SentenceRig rig(kRepeatSentence);
    rig.player->SetPauseMs(2000);
    rig.PlaySentenceAt(1000);
    rig.clock.At(3500, [&] { row.takeOver(*rig.player); });
    rig.clock.RunUntil(5500);
    EXPECT_EQ(EventsOf(rig, "seek", 3000).size(), row.seeks);
    EXPECT_EQ(rig.player->Repeat().SectionA, row.sectionA);
    for (const Event &e : EventsOf(rig, "play from", 3000)) EXPECT_NE(e.value, 1000);
  }
}

TEST(SentenceRepeat, SeekDuringThePauseThenEachEndRunsOnce) {
  SentenceRig rig(kRepeatSentence);
  // Longer than sentence 2 takes: its end falls where the old pause would still run.
  rig.player->SetPauseMs(20000);
  rig.PlaySentenceAt(1000);
  rig.clock.At(3500, [&] { rig.player->GotoTime(true, nullptr, 4500); });
  rig.clock.RunUntil(6500);
  // Sentence 2 ended once, on its own time: one pause, and the first of its two
  // plays is counted.
  const auto pauses = EventsOf(rig, "pause at", 5000);
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_NEAR(pauses[0].value, 6000, 10);
  EXPECT_EQ(rig.player->Repeat().RepeatsLeft, 1);
}

// After the media ran out and rewound, the sentences repeat as before: the
// first one is the section again, with its plays.
TEST(SentenceRepeat, AfterTheMediaRewindsEachSentenceIsRepeatedAgain) {
  SentenceRig rig(kRepeatSentence);
  Tmp_base &p = *rig.player;
  const qint32 endMs = qint32(p.Open().DurationMs);
  p.SetRepeatSection(endMs - 1000, endMs, 1, 0);  // the media's tail, played once
  p.Play();
  rig.clock.RunUntil(rig.clock.now + 1000 + 1500 + 8000);
  std::vector<qint64> seeks;
  for (const Event &e : EventsOf(rig, "seek")) seeks.push_back(e.value);
  ASSERT_EQ(std::count(seeks.begin(), seeks.end(), 0), 1) << "the media did not rewind";
  const auto pauses = EventsOf(rig, "pause at", 100);
  const auto atFirstEnd = std::count_if(pauses.begin(), pauses.end(), [](const Event &e) {
    return e.value >= 3000 - 10 && e.value <= 3000 + 10;
  });
  EXPECT_EQ(atFirstEnd, 2);  // the first sentence's end, after each of its two plays
  EXPECT_EQ(std::count(seeks.begin(), seeks.end(), 1000), 1);  // back for the second play
}

TEST(AbRepeat, LoopsBetweenTheMarks) {
  SentenceRig rig(kRepeatNormal);
  Tmp_base &p = *rig.player;
  p.SetSection(1000, 60000);
  p.Play();
  rig.clock.At(1000 + 500, [&] { p.ABKeyPress(); });
  rig.clock.At(3000, [&] { p.ABKeyPress(); });
  rig.clock.RunUntil(12000);
  const auto pauses = EventsOf(rig, "pause at", 3100);
  ASSERT_GE(pauses.size(), 4u);
  for (const Event &e : pauses) {
    SCOPED_TRACE(e.at);
    EXPECT_GE(e.value, p.Repeat().SectionB);
    EXPECT_LE(e.value, p.Repeat().SectionB + 10);
  }
  for (const Event &e : EventsOf(rig, "seek", 3100)) EXPECT_EQ(e.value, p.Repeat().SectionA);
}

TEST(MediaEnd, AutoRewindRestartsUnlessOvertaken) {
  struct Row {
    const char *name;
    bool rm, bass, learnerSeeks;
    bool restarted;
  } rows[] = {
      {"restarts from 0 after 1.5 s", false, false, false, true},
      {"a seek meanwhile cancels it", false, false, true, false},
      {".rm files are left to the main timer", true, false, false, false},
      {"a BASS stream that stopped restarts and plays", false, true, false, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    PlayerRig rig;
    Tmp_base &p = *rig.player;
    p.SetMediaKind({.IsRm = row.rm, .IsMp3 = row.bass});
    p.SelectEngine(false);
    FakeEngine &engine = *rig.engines.at(p.Engine());
    engine.SetPausedAtEnd(row.bass);
    rig.OpenReady();
    p.SetRepeatMode(kRepeatNormal);
    const qint64 endMs = p.Open().DurationMs;
    p.SetSection(endMs - 1000, endMs);
    p.Play();
    const qint64 endAt = rig.clock.now + 1000;
    if (row.learnerSeeks) rig.clock.At(endAt + 500, [&] { p.GotoTime(true, nullptr, 20000); });
    rig.clock.RunUntil(endAt + 3000);
    std::vector<Event> restarts;
    for (const Event &e : EventsOf(rig, "seek", endAt))
      if (e.value == 0) restarts.push_back(e);
    EXPECT_EQ(!restarts.empty(), row.restarted);
    if (row.restarted) {
      EXPECT_NEAR(restarts[0].at, endAt + 1500 + 50, 15);
      EXPECT_TRUE(engine.IsPlaying());
    }
  }
}

TEST(MediaEnd, NextFileFromTheFavouriteFoldersWins) {
  PlayerRig rig;
  rig.OpenReady();
  rig.host->nextFileStarted = true;
  Tmp_base &p = *rig.player;
  p.SetRepeatMode(kRepeatNormal);
  p.SetSection(59000, 60000);
  p.Play();
  rig.clock.RunUntil(63000);
  EXPECT_TRUE(EventsOf(rig, "seek", 60000).empty());
}

TEST(WaveLoop, SelectionReplaysFromJustBeforeItsStart) {
  struct Row {
    const char *name;
    qint32 pauseMs;
    qint64 pauseToPlay;
  } rows[] = {
      {"half a second at least", 0, 500 + 2},
      {"the set pause when longer", 800, 800 + 2},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SentenceRig rig(kRepeatSentence);
    Tmp_base &p = *rig.player;
    p.SetPauseMs(row.pauseMs);
    p.SetSection(2000, 4000);
    p.SetWaveSelLoop(nullptr, true, 1);
    p.SetWaveLoopRange(2000, 4000);
    p.Play();
    rig.clock.RunUntil(7000);
    const auto seeks = EventsOf(rig, "seek", 100);
    ASSERT_GE(seeks.size(), 1u);
    EXPECT_EQ(seeks[0].value, 1900);
    const auto plays = EventsOf(rig, "play from", 100);
    ASSERT_GE(plays.size(), 1u);
    EXPECT_NEAR(plays[0].at - seeks[0].at, row.pauseToPlay, 2);
  }
}

TEST(FollowRead, PlanReplaysTheSentenceThenHandsOver) {
  struct Row {
    const char *name;
    bool planRunning;
    qint32 plays;
    std::vector<qint64> replayStarts;
    bool handedOver;
  } rows[] = {
      {"three plays, each a little later", true, 3, {1002, 1001}, true},
      {"a large counter stops the replays", true, 150, {}, false},
      {"no plan: the segment is simply played", false, 3, {}, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SentenceRig rig(kRepeatSentence);
    rig.repeat->running = row.planRunning;
    rig.repeat->plays = row.plays;
    Tmp_base &p = *rig.player;
    p.SetRepeatSection(1000, 3000, 1, 0);
    p.SetFollowReadActive(true);
    p.Play();
    rig.clock.RunUntil(9000);
    std::vector<qint64> replays;
    for (const Event &e : EventsOf(rig, "seek", 100)) replays.push_back(e.value);
    EXPECT_EQ(replays, row.replayStarts);
    EXPECT_EQ(rig.log.count("segment played"), row.handedOver ? 1 : 0);
  }
}

}  // namespace
