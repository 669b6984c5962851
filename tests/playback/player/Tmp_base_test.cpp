/*
 * Drives the player against a fake engine, a fake host and a virtual clock, then checks the
 * position, the section marks, the repeat state and the log lines left behind. Waits inside the
 * player move the virtual clock, so a cost in milliseconds can be compared exactly. Table tests
 * build a new rig for each row, so no row sees another's state; the A-B key tests keep one rig
 * because each press builds on the one before. Where a test clears the log or the call counter
 * first, its later checks cover only the step under test.
 */
#include "PlayerFakes.h"

#include "playback/player/TMpEndTCheck.h"

#include <gtest/gtest.h>

namespace {

// A landing less than 50 ms off is accepted; from 50 ms on the seek is repeated, up to three
// attempts. Each attempt leaves one debug line with its number, the target and the position
// reached.
TEST(PlayerSeek, SeeksAreCheckedAndRetriedUntilTheyLand) {
  struct Row {
    const char *name;
    qint64 target;
    // One error per attempt, added to the target: {50, 0} lands at 10050, then at 10000. The row
    // with four errors of 300 leaves the last one unused, since the player gives up after three
    // attempts.
    std::vector<qint32> landingErrors;
    bool dvd;
    QStringList debugLines;
    qint64 costMs;  // 50 ms before the seek, then up to 100 ms of polling per attempt
  } rows[] = {
      {"negative target goes to 3 ms", -5, {}, false, {"1_ 3 ; 3"}, 50},
      {"49 ms off has landed", 10000, {49}, false, {"1_ 10000 ; 10049"}, 50},
      {"50 ms off is tried again at once",
       10000,
       {50, 0},
       false,
       {"1_ 10000 ; 10050", "2_ 10000 ; 10000"},
       50},
      {"three attempts at most",
       10000,
       {300, 300, 300, 300},
       false,
       {"1_ 10000 ; 10300", "2_ 10000 ; 10300", "3_ 10000 ; 10300"},
       50 + 3 * 103},
      {"the DVD engine is neither polled nor retried",
       10000,
       {300},
       true,
       {"1_ 10000 ; 10300"},
       50},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    PlayerRig rig;
    rig.OpenReady();
    // The section end lies far behind the targets, so no stop is reached while the seek is being
    // checked.
    rig.player->SetSection(0, 59000);
    rig.player->SetMediaKind({.IsDvd = row.dvd});
    rig.player->Play();
    rig.engine->seekErrors = row.landingErrors;
    // Cleared after Play, so the pause looked for below can only come from the seek.
    rig.log.clear();
    rig.host->debug.clear();
    const qint64 start = rig.clock.now;
    rig.player->SeekTo(row.target);
    // Time is spent only while a landing is still wrong: the row that stays 300 ms off costs 50 +
    // 3 * 103 = 359 ms, while a retry that lands at once adds nothing to the 50 ms.
    EXPECT_EQ(rig.clock.now - start, row.costMs);
    EXPECT_EQ(rig.host->debug, row.debugLines);
    EXPECT_EQ(rig.Events("pause").isEmpty(), row.dvd);  // the DVD engine seeks while it plays
    EXPECT_TRUE(rig.engine->IsPlaying());               // what played plays on
  }
}

// The player was never started here, so the seek must leave it paused and must not issue a play of
// its own.
TEST(PlayerSeek, SettleTimeAndPausedStateAreKept) {
  PlayerRig rig;
  rig.OpenReady();
  rig.player->SetSeekSettleMs(300);
  const qint64 start = rig.clock.now;
  rig.player->SeekTo(5000);
  EXPECT_GE(rig.clock.now - start, 350);  // 50 ms before the seek, then the settle time
  EXPECT_TRUE(rig.engine->IsPaused());
  EXPECT_TRUE(rig.Events("play").isEmpty());
}

TEST(PlayerLock, LockedPlayerLeavesTheEngineAloneAndEndsWaits) {
  PlayerRig rig;
  rig.OpenReady();
  // The lock falls 20 ms into a wait that would otherwise run until 6000. The limit of 1022
  // checked below allows the wait 2 ms to notice it.
  rig.clock.At(1020, [&] { rig.player->SetLocked(true); });
  rig.clock.now = 1000;
  rig.player->WaitMs(5000);
  EXPECT_LE(rig.clock.now, 1022);

  // The player is still locked from here on. Opening and waiting may have used the engine, so the
  // counter starts again at zero before the calls that must not reach it, a tick of the end check
  // among them.
  rig.engine->calls = 0;
  Tmp_base &p = *rig.player;
  p.Play();
  p.Pause();
  p.SeekTo(100);
  p.SetSection(100, 200);
  p.GotoTime(true, nullptr, 300);
  p.GotoOffset(true, 1000);
  p.ResumeWithRewind(nullptr);
  p.SetSpeed(500);
  p.OnSectionEnd(200);
  p.EndCheck().OnTick();
  p.GetPosition();
  EXPECT_EQ(rig.engine->calls, 0);
}

TEST(PlayerDuration, AskedOnceAndShortenedForRm) {
  struct Row {
    const char *name;
    bool rm;
    qint64 engineMs, expectedMs;
  } rows[] = {
      {"other files as reported", false, 5000, 5000},
      {".rm a second shorter", true, 5000, 4000},
      {".rm too short for that: 500 ms", true, 800, 500},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    PlayerRig rig;
    rig.player->SetMediaKind({.IsRm = row.rm});
    rig.engine->durationMs = row.engineMs;
    EXPECT_EQ(rig.player->GetDuration(), row.expectedMs);
    // The second reading comes from the stored value. It also shows that the second taken off a
    // .rm file is taken off once: 4000 again, not 3000.
    EXPECT_EQ(rig.player->GetDuration(), row.expectedMs);
    EXPECT_EQ(rig.player->Open().Duration100ns, row.expectedMs * 10000);
    EXPECT_EQ(rig.engine->durationAsked, 1);
    // Dropping the media info also drops the stored duration, so the next reading asks the engine
    // a second time.
    rig.player->ResetMediaInfo();
    rig.player->GetDuration();
    EXPECT_EQ(rig.engine->durationAsked, 2);
  }
}

// The engine follows from the file kind, and RealMedia also needs the option. An engine listed as
// unavailable cannot start, and the player then falls back to DirectShow.
TEST(PlayerEngine, ChosenByFileKindAndFallsBackToDirectShow) {
  struct Row {
    const char *name;
    bool useRealMedia, realFamily, swf, mp3, dvd;
    std::vector<quint8> unavailable;
    quint8 engine;
    bool rmSwitchedOff;
  } rows[] = {
      {"RealMedia when asked for", true, true, false, false, false, {}, kEngineRealMedia, false},
      {"Real file without the option",
       false,
       true,
       false,
       false,
       false,
       {},
       kEngineDirectShow,
       false},
      {"Flash", false, false, true, false, false, {}, kEngineFlash, false},
      {"MP3 through BASS", false, false, false, true, false, {}, kEngineBass, false},
      {"DVD title", false, false, false, false, true, {}, kEngineDvd, false},
      {"other files", false, false, false, false, false, {}, kEngineDirectShow, false},
      {"RealMedia that cannot start",
       true,
       true,
       false,
       false,
       false,
       {kEngineRealMedia},
       kEngineDirectShow,
       true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    PlayerRig rig(false, row.unavailable);
    Tmp_base &p = *rig.player;
    p.SetMediaKind(
        {.IsRealFamily = row.realFamily, .IsSwf = row.swf, .IsDvd = row.dvd, .IsMp3 = row.mp3});
    p.SelectEngine(row.useRealMedia);
    EXPECT_EQ(p.Engine(), row.engine);
    EXPECT_EQ(&p.Adapter(), rig.engines.at(row.engine));
    // The option is switched off only when RealMedia was tried and failed. A Real file played
    // without the option also ends on DirectShow but leaves no such line.
    EXPECT_EQ(rig.log.contains("rm engine 0"), row.rmSwitchedOff);
  }
  // Opening a DVD title replaces the kind set earlier: the Flash flag must go, not just be joined
  // by the DVD flag.
  PlayerRig rig;
  rig.player->SetMediaKind({.IsSwf = true});
  rig.player->OpenDvd("/media/disc/title1.dvdt");
  EXPECT_EQ(rig.player->Engine(), kEngineDvd);
  EXPECT_TRUE(rig.player->Kind().IsDvd);
  EXPECT_FALSE(rig.player->Kind().IsSwf);
}

// The sentences end at 3000, 6000 and 9000. Pausing at a sentence end stops 1 ms earlier, so 4500
// gives 5999, while 5950 is so near that end that the stop moves on to 8999. Sentence repeat uses
// the end itself, 6000, and goes back to the start at 4000.
TEST(PlayerGoto, MovesByRepeatMode) {
  struct Row {
    const char *name;
    quint8 mode;
    qint64 t;
    bool inSection = false;
    bool fromWaveMarker = false;
    bool pauseAtLoopEnd = false;
    bool skipNoDialog = false;
    // A sectionA of -1 means that the row does not check the section start.
    qint32 position, stop, sectionA;
    const char *logged = "";
  } rows[] = {
      {"normal: on to the media end", kRepeatNormal, 2000, false, false, false, false, 2000, 60000,
       -1},
      {"A-B: seek and re-enter the mode", kRepeatAbKey, 2000, false, false, false, false, 2000,
       59000, -1, "enterRepMode 1 1"},
      {"A-B: the waveform's markers do not seek", kRepeatAb3Key, 2000, false, true, false, false, 0,
       59000, -1},
      {"pause at end: stop at this sentence's end", kRepeatPauseAtEnd, 4500, false, false, false,
       false, 4500, 5999, -1},
      {"pause at end: near its end, the next one's", kRepeatPauseAtEnd, 5950, false, false, false,
       false, 5950, 8999, -1},
      {"sentence repeat: the sentence clicked", kRepeatSentence, 4500, false, false, false, false,
       4000, 6000, 4000},
      {"sentence repeat in a gap: the next sentence", kRepeatSentence, 3500, false, false, false,
       false, 3500, 6000, 4000},
      {"sentence repeat, resume: seek only", kRepeatSentence, 4500, true, false, false, false, 4500,
       59000, -1},
      {"finished sentence resumed at its end: the next one", kRepeatSentence, 5950, true, false,
       true, false, 5950, 8999, 6999},
      {"the same without the gaps", kRepeatSentence, 5950, true, false, true, true, 6999, 8999,
       6999},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    PlayerRig rig;
    rig.OpenReady();
    rig.bar->rows = {{1000, 3000}, {4000, 6000}, {7000, 9000}};
    Tmp_base &p = *rig.player;
    // A stop of 59000 in the table therefore means that the go-to left the stop where it was.
    p.SetSection(0, 59000);
    p.SetRepeatMode(row.mode);
    p.SetPauseAtLoopEnd(row.pauseAtLoopEnd);
    p.SetSkipNoDialog(row.skipNoDialog);
    // Keeps the section but leaves no repeats, which is the state of a finished sentence that the
    // last two rows resume from.
    p.SetRepeatRange(p.Repeat().SectionA, p.Repeat().SectionB, 0);
    // With the last argument true the move counts as a resume: 4500 stays 4500 instead of going
    // back to the sentence start at 4000.
    p.GotoTime(false, row.fromWaveMarker ? Tmp_base::WaveMarkerSender() : nullptr, row.t,
               row.inSection);
    EXPECT_EQ(p.GetPosition(), row.position);
    EXPECT_EQ(p.Marks().StopMs, row.stop);
    EXPECT_EQ(p.Marks().Stop100ns, qint64(row.stop) * 10000);
    if (row.sectionA != -1) {
      EXPECT_EQ(p.Repeat().SectionA, row.sectionA);
    }
    if (*row.logged) {
      EXPECT_TRUE(rig.log.contains(row.logged));
    }
    EXPECT_TRUE(p.Marks().SeekedMarker);
    EXPECT_TRUE(rig.log.contains("views follow"));
  }
}

// The last argument of the first go-to, false, keeps the waveform loop. The target of 20000 is
// then ignored and play starts from 0, at virtual time 0 because no seek has cost any time.
TEST(PlayerGoto, KeptWaveLoopMovesNothingButStillResumes) {
  PlayerRig rig;
  rig.OpenReady();
  Tmp_base &p = *rig.player;
  QObject *afterGotoSender = nullptr;
  bool afterGoto = false;
  p.OnAfterGoto = [&](QObject *sender) {
    afterGoto = true;
    afterGotoSender = sender;
  };
  p.SetWaveSelLoop(nullptr, true, 1);
  rig.log.clear();
  QObject button;
  p.GotoTime(true, &button, 20000, false, false);
  EXPECT_TRUE(rig.Events("seek").isEmpty());
  EXPECT_EQ(rig.log, QStringList({"views follow", "0 play from 0", "button playing"}));
  EXPECT_TRUE(afterGoto);
  EXPECT_EQ(afterGotoSender, &button);

  p.GotoTime(false, nullptr, 20000);  // an ordinary go-to ends the loop and moves
  EXPECT_FALSE(p.Repeat().WaveLoop);
  EXPECT_EQ(p.GetPosition(), 20000);
}

// Every row starts at 2000. A step back of 5000 would give -3000 and is raised to 3 ms, while a
// rewind of 3000 would give -1000 and is raised to 1 ms.
TEST(PlayerGoto, RelativeMovesStayAboveZero) {
  struct Row {
    const char *name;
    std::function<void(Tmp_base &)> move;
    qint32 position;
  } rows[] = {
      {"back past the start goes to 3 ms", [](Tmp_base &p) { p.GotoOffset(false, -5000); }, 3},
      {"forward by the step", [](Tmp_base &p) { p.StepBy(true, false); }, 7000},
      {"back by the step", [](Tmp_base &p) { p.StepBy(false, false); }, 0 + 3},
      {"resume with a rewind past the start goes to 1 ms",
       [](Tmp_base &p) {
         p.SetRewindMs(3000);
         p.ResumeWithRewind(nullptr);
       },
       1},
      {"resume with a rewind",
       [](Tmp_base &p) {
         p.SetRewindMs(500);
         p.ResumeWithRewind(nullptr);
       },
       1500},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    PlayerRig rig;
    rig.OpenReady();
    rig.player->SetRepeatMode(kRepeatNormal);
    rig.host->stepMs = 5000;
    rig.player->SeekTo(2000);
    row.move(*rig.player);
    // Some of these moves start playing, so the position is read from a paused engine.
    rig.player->Pause();
    EXPECT_EQ(rig.player->GetPosition(), row.position);
  }
}

// The presses alternate between marking A, with B at the media end and a single play, and closing
// an endless loop at B.
TEST(PlayerAbKeys, TwoStateKeyMarksAThenLoopsAB) {
  struct Press {
    qint32 position;
    qint32 a, b, repeatsLeft, state;
  } presses[] = {
      {1000, 1000, 60000, 1, 0},
      {3000, 1000, 3000, kEndlessRepeats, 1},
      {2000, 3000, 60000, 1, 0},  // the old B is the new A
      {5000, 3000, 5000, kEndlessRepeats, 1},
  };
  PlayerRig rig;
  rig.OpenReady();
  Tmp_base &p = *rig.player;
  for (const Press &press : presses) {
    SCOPED_TRACE(press.position);
    p.SeekTo(press.position);
    p.ABKeyPress();
    EXPECT_EQ(p.Repeat().RepeatMode, kRepeatAbKey);
    EXPECT_EQ(p.Repeat().AbKeyState, press.state);
    EXPECT_EQ(p.Repeat().SectionA, press.a);
    EXPECT_EQ(p.Repeat().SectionB, press.b);
    EXPECT_EQ(p.Repeat().RepeatsLeft, press.repeatsLeft);
    EXPECT_EQ(p.Marks().StopMs, press.b);
    // Each press also moves to A: closing the loop at 3000 goes back to 1000, and the press at
    // 2000 goes forward to 3000.
    EXPECT_EQ(p.GetPosition(), press.a);
  }
}

// The third press ends the loop and starts the section at the pressed position, 2000, not at the
// old B as the two-state key does. Only the press after it, in state 0, marks the A of the next
// loop, here 5000.
TEST(PlayerAbKeys, ThreeStateKeyCycles) {
  struct Press {
    qint32 position;
    qint32 a, b, repeatsLeft, state;
  } presses[] = {
      {1000, 1000, 60000, 1, 0}, {3000, 1000, 3000, kEndlessRepeats, 1}, {2000, 2000, 60000, 1, 2},
      {5000, 5000, 60000, 1, 0}, {7000, 5000, 7000, kEndlessRepeats, 1},
  };
  PlayerRig rig;
  rig.OpenReady();
  Tmp_base &p = *rig.player;
  for (const Press &press : presses) {
    SCOPED_TRACE(press.position);
    p.SeekTo(press.position);
    p.AB3StepKeyPress();
    EXPECT_EQ(p.Repeat().RepeatMode, kRepeatAb3Key);
    EXPECT_EQ(p.Repeat().Ab3KeyState, press.state);
    EXPECT_EQ(p.Repeat().SectionA, press.a);
    EXPECT_EQ(p.Repeat().SectionB, press.b);
    EXPECT_EQ(p.Repeat().RepeatsLeft, press.repeatsLeft);
  }
}

TEST(PlayerTransport, TogglePauseAndSentenceJumps) {
  PlayerRig rig;
  rig.OpenReady();
  Tmp_base &p = *rig.player;
  p.SetRepeatMode(kRepeatNormal);
  p.JumpSentence(0);
  p.JumpSentence(1);
  // The whole log is compared, so a jump that also seeked or started playing would fail here.
  EXPECT_EQ(rig.log, QStringList({"next sentence", "previous sentence"}));

  p.JumpSentence(2);  // paused: resume
  EXPECT_TRUE(rig.engine->IsPlaying());
  // The end check and the main timer run only while playing: both go on with the resume and off
  // again with the pause.
  EXPECT_TRUE(p.EndCheck().Enabled());
  EXPECT_TRUE(rig.host->timerMainOn);
  p.TogglePause(nullptr);
  EXPECT_TRUE(rig.engine->IsPaused());
  EXPECT_FALSE(p.EndCheck().Enabled());
  EXPECT_FALSE(rig.host->timerMainOn);
  EXPECT_EQ(rig.Events("button"), QStringList({"button playing", "button paused"}));
}

// Flag 0 leaves a value alone, 1 sets it and 2 adds to the current position; 3 on the current
// position acts like 1. A relative stop also counts from the current position: 2000 + 700 gives
// 2700.
TEST(EngineAdapter, EnginesWithoutSeekingRecordTheStopAndSeek) {
  struct Row {
    const char *name;
    qint32 currentFlags, stopFlags;
    qint64 current, stop;
    qint32 position, stopMs;
  } rows[] = {
      {"absolute both", 1, 1, 4000, 9000, 4000, 9000}, {"absolute, flag 3", 3, 0, 4000, 0, 4000, 0},
      {"relative current", 2, 0, 500, 0, 2500, 0},     {"relative stop", 0, 2, 0, 700, 2000, 2700},
      {"no change", 0, 0, 4000, 9000, 2000, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    PlayerRig rig(true);
    // Gives each row the same starting point, position 2000 with no stop recorded, from which the
    // relative rows are counted.
    rig.engine->SetPositions(1, 0, 2000, 0);
    rig.engine->SetPositions(row.currentFlags, row.stopFlags, row.current, row.stop);
    EXPECT_EQ(rig.engine->GetPositionMs(), row.position);
    EXPECT_EQ(rig.player->Marks().StopMs, row.stopMs);
    EXPECT_EQ(rig.player->Marks().Stop100ns, qint64(row.stopMs) * 10000);
  }
}

}  // namespace
