/*
 * Drives the repeat handler and its plan controller on the real player and checks pause lengths,
 * repeat modes and the course of a follow-read plan. Two static helpers are tested without the
 * rig. The other tests use StartAt to put player and bar on the same sentence before they choose a
 * mode or start a plan, and then read the player's repeat state, the fakes' fields and the
 * window's log. Tests that wait for playback must pump with RunUntil, as timers and bar ticks do
 * not advance otherwise.
 */
#include "playback/study_bar/TRepHandle.h"

#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TRepControl.h"

#include "SentenceRig.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The third sentence lasts only 400 ms, so that calculated act times fall below their lower
// limits.
const char *kRepeatSrt = R"(1
00:00:01,000 --> 00:00:02,500
one

2
00:00:03,000 --> 00:00:04,000
two

3
00:00:05,000 --> 00:00:05,400
short
)";

TEST(RepeatPause, PauseOfEachItem) {
  struct Row {
    const char *name;
    int index;
    const char *text;
    qint64 sectionMs;
    qint32 pauseMs;
  } rows[] = {
      {"seconds", 1, "0.5", 2345, 500},
      {"ten seconds", 6, "10", 2345, 10000},
      {"the sentence's own length", 7, "整句時間", 2345, 2345},
      {"a multiple", 12, "1.5 倍 整句", 2345, 3517},
      {"a multiple that binary rounding would cut", 11, "1.4 倍 整句", 1000, 1400},
      {"an unreadable factor counts as 1.1", 9, "abc", 1000, 1100},
      {"a section not set gives no pause", 10, "1.3 倍 整句", -5, 0},
  };
  // The item's index decides how its text is read: as seconds, not at all for the sentence's own
  // length, or as a factor. A product is cut to whole milliseconds, so 1.5 x 2345 = 3517.5 gives
  // 3517, yet 1.4 x 1000 must give the full 1400.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TRepHandle::PauseMsForItem(row.index, QString::fromUtf8(row.text), row.sectionMs),
              row.pauseMs);
  }
}

TEST(RepeatPause, ModeButtonText) {
  struct Row {
    const char *caption;
    const char *text;
  } rows[] = {
      {"Sentence repeat (&S)", "Sentence"},
      {"Auto PAUSE at sentence end", "Pause"},
      {"A-B repeat. Press again", "A-B repeat"},
      {"Normal", "Normal"},
  };
  // The word "repeat" is not simply cut off: "Sentence repeat" becomes "Sentence", but "A-B
  // repeat" keeps it. "PAUSE" is found in any letter case, and a caption without a known part
  // stays as it is.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(TRepHandle::ModeButtonText(row.caption), row.text);
  }
}

class RepHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.ready); }
  // Plays from t and returns once the bar has ticked there.
  void StartAt(qint32 t) {
    player.SetSection(t, player.Open().DurationMs);
    player.Pause();
    // Ticking by hand lets the bar find its sentence before SelectMode or StartPlan asks for it,
    // without waiting for a tick from RunUntil.
    bar.showdia(t);
  }
  TRepControl &control() { return rep.RepControl(); }
  TRec_foloRdAct act(quint8 type, const char *time, quint8 showSub = 0) {
    TRec_foloRdAct a;
    a.ActType = type;
    a.ShowSub = showSub;
    // A bad time spec fails the test but does not stop it, as this function returns a value.
    EXPECT_TRUE(ParseTimeSpec(time, a));
    return a;
  }
  // The window's log without the times.
  QStringList Calls() const {
    QStringList calls;
    // Cuts at the first space only, so captions that contain spaces stay whole.
    for (const QString &line : rig.window.log) calls << line.section(' ', 1);
    return calls;
  }
  qint64 TimeOf(int index) const {
    return rig.window.log.at(index).section(' ', 0, 0).toLongLong();
  }

  SentenceRig rig{kRepeatSrt};
  TSrtBarSentence &bar = *rig.bar;
  TRepHandle &rep = *rig.rep;
  Tmp_base &player = *rig.player;
};

TEST_F(RepHandleTest, RepeatCounts) {
  struct Row {
    bool endless;
    const char *caption;
    qint32 count;
  } rows[] = {{true, "無限次", std::numeric_limits<qint32>::max()},
              {false, "3", 3},
              {false, "&10", 10},
              {false, "many", 2}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.caption);
    // Endless stores the largest qint32 whatever the caption says. Otherwise the caption is read
    // as a number without its "&", and text that is not a number counts as 2.
    rep.SetRepeatCount(row.endless, QString::fromUtf8(row.caption));
    EXPECT_EQ(player.Repeat().RepeatCount, row.count);
    EXPECT_EQ(rig.repeatHost.countTag, row.count);
  }
}

TEST_F(RepHandleTest, PauseFollowsTheWaveLoop) {
  // Item 7 makes the pause as long as the section: 2500 - 1000 = 1500 at first, then 900 - 200 =
  // 700 once the wave loop takes over.
  rig.repeatHost.pauseIndex = 7;
  player.SetRepeatRange(1000, 2500, player.Repeat().RepeatsLeft);
  rep.CalcPauseMs();
  EXPECT_EQ(player.Repeat().PauseMs, 1500);
  player.SetWaveSelLoop(nullptr, true, 0);
  player.SetWaveLoopRange(200, 900);
  rep.WaveLoopChanged(nullptr, false);
  EXPECT_EQ(player.Repeat().PauseMs, 700);
  EXPECT_TRUE(rig.repeatHost.pauseBoxVisible);
}

// Sentence repeat with a half-second pause on the real player: the sentence
// plays twice, then the next one follows, and the bar shows it.
TEST_F(RepHandleTest, SentenceRepeatPlaysEachSentenceTwice) {
  player.SetRepeatCount(2);
  StartAt(1100);
  rep.SelectMode(kRepeatSentence);
  EXPECT_EQ(player.Repeat().RepeatMode, kRepeatSentence);
  EXPECT_EQ(player.Repeat().SectionA, 1000);
  EXPECT_EQ(player.Repeat().SectionB, 2500);
  EXPECT_EQ(player.Repeat().PauseMs, 500);
  EXPECT_TRUE(rig.repeatHost.pauseBoxVisible);
  EXPECT_TRUE(rig.repeatHost.sentenceButtons);
  EXPECT_EQ(rig.repeatHost.buttonCaption, "Sentence");
  player.Play();
  bool replayed = false;
  qint32 last = 0;
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(rig.RunUntil(
      [&] {
        const qint32 p = player.GetPosition();
        // A fall of more than 500 ms is the jump back to the start of the sentence; smaller
        // backward steps are ignored.
        if (p < last - 500) replayed = true;
        last = p;
        return p >= 3100;
      },
      30000));
  EXPECT_TRUE(replayed);
  // 1400 ms remain of the first pass from 1100 to 2500, then come the 500 ms pause and a full pass
  // of 1500 ms. With 200 ms of tolerance at least 3200 ms must go by.
  EXPECT_GE(clock.elapsed(), 1400 + 500 + 1500 - 200);
  EXPECT_EQ(player.Repeat().SectionA, 3000);
  // RunUntil can return before the bar has ticked at the new position, so it gets some more ticks
  // here.
  rig.RunFor(200);
  EXPECT_EQ(bar.ShownText(), "two");
}

TEST_F(RepHandleTest, PauseAtEndModeStopsAtTheEnd) {
  StartAt(3200);
  rep.SelectMode(kRepeatPauseAtEnd);
  EXPECT_TRUE(rig.repeatHost.editorAutoPause);
  EXPECT_FALSE(rig.repeatHost.pauseBoxVisible);
  ASSERT_TRUE(rig.RunUntil([&] { return player.IsPaused(); }, 20000));
  // The sentence ends at 4000 ms; the range allows for a stop slightly before or after that.
  EXPECT_GE(player.GetPosition(), 3800);
  EXPECT_LE(player.GetPosition(), 4100);
  EXPECT_EQ(bar.ShownText(), "two");
}

TEST_F(RepHandleTest, LeavingFollowReadRestoresTheMode) {
  struct Row {
    quint8 before;
    quint8 after;
  } rows[] = {{kRepeatAbKey, kRepeatNormal},
              {kRepeatSentence, kRepeatSentence},
              {kRepeatPauseAtEnd, kRepeatPauseAtEnd}};
  rig.window.planSwitch = false;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.before);
    StartAt(1200);
    rep.SelectMode(row.before);
    rep.SetFollowReadMode(true);
    EXPECT_EQ(player.Repeat().RepeatMode, kRepeatPauseAtEnd) << "follow-read without a plan";
    rep.SetFollowReadMode(false);
    // Sentence repeat and pause at end come back, but the A-B mode does not: it ends as normal.
    // The checked menu action has to agree with the player.
    EXPECT_EQ(player.Repeat().RepeatMode, row.after);
    EXPECT_EQ(rig.repeatHost.checked, row.after);
  }
}

// A plan on the real player: listen once, pause 0.3 x the sentence, play the
// recording back twice; then the next sentence.
TEST_F(RepHandleTest, PlanRunsItsActsInOrder) {
  TFoloRd_Plan &plan = control().Plan;
  plan.Add().SetRec(act(kActPlayMedia, "1"));
  plan.Add().SetRec(act(kActPause, "0.3x", kShowSubMessageAndSentence));
  plan.Add().SetRec(act(kActPlayMyVoice, "2"));
  player.SetFollowReadActive(true);
  StartAt(1100);
  rep.SetFollowReadMode(true);
  // The second "Listen" caption belongs to the next sentence, so by then the log holds one whole
  // pass of the plan.
  ASSERT_TRUE(rig.RunUntil([&] { return Calls().count("caption Listen.....") == 2; }, 10000));
  // 0.3 of the 1500 ms sentence is 450 ms, shown as 0.450000 secs. The voice act has a count of 2,
  // and its caption names the remaining times only on the first of them.
  EXPECT_EQ(
      Calls(),
      QStringList({"caption Listen.....", "caption please read the subtitle.   Time: 0.450000 secs",
                   "caption play my voice.    remain 2 times", "play my voice",
                   "caption play my voice.   ", "play my voice", "caption Listen....."}));
  // The sentence lasts 1500 ms, so 200 ms are allowed for a late start or an early end; the pause
  // below gets 10 ms.
  EXPECT_GE(TimeOf(1) - TimeOf(0), 1300) << "the sentence played";
  EXPECT_GE(TimeOf(2) - TimeOf(1), 440) << "the pause ran";
  EXPECT_EQ(control().SentenceIndex, 1);
  EXPECT_EQ(control().SentenceText, "two");
  rep.SetFollowReadMode(false);
  player.SetFollowReadActive(false);
}

TEST_F(RepHandleTest, ActTimersOnAShortSentence) {
  struct Row {
    const char *name;
    quint8 type;
    const char *time;
    bool recorderBusy;
    QTimer TRepControl::*timer;
    qint32 intervalMs;
    const char *caption;
  } rows[] = {
      {"a record act runs at least 2 s", kActRecord, "1.2x + 1", false, &TRepControl::SpeakTimer,
       2000, "Speaking....."},
      {"a busy recorder moves on after 1 s", kActRecord, "1.2x + 1", true, &TRepControl::SpeakTimer,
       1000, "recording busy....."},
      {"a negative pause moves straight on", kActPause, "1.3x - 2", false, &TRepControl::PauseTimer,
       0, "pause.   Time: 0.000000 secs"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    rig.window.log.clear();
    rig.window.recorderBusy = row.recorderBusy;
    // The rows share one controller, so the plan of the row before has to go.
    control().Plan.Clear();
    control().Plan.Add().SetRec(act(row.type, row.time));
    // StartPlan is called directly here, without SetFollowReadMode, so the test marks the plan as
    // running itself.
    control().PlanRunning = true;
    StartAt(5100);
    rep.StartPlan();
    EXPECT_EQ(control().SentenceLengthMs(), 400);
    // Events have not been pumped since StartPlan, so even a timer of 0 ms is still active at this
    // point.
    EXPECT_TRUE((control().*row.timer).isActive());
    // For 400 ms, 1.2x + 1 gives 480 + 1000 = 1480, which is raised to 2000, and 1.3x - 2 gives
    // 520 - 2000, which is held at 0.
    EXPECT_EQ((control().*row.timer).interval(), row.intervalMs);
    EXPECT_EQ(Calls().last(), QString("caption ") + row.caption);
    control().Stop();
  }
}

TEST_F(RepHandleTest, NextSentenceWrapsToTheFirst) {
  // Five seconds keep the pause act from ending by itself while the test moves on by hand.
  control().Plan.Add().SetRec(act(kActPause, "5"));
  control().PlanRunning = true;
  StartAt(5100);
  rep.StartPlan();
  EXPECT_EQ(control().SentenceIndex, 2);
  control().NextSentence();
  // Index 2 is the last sentence, so the next one is 0, and the plan starts again from its first
  // act.
  EXPECT_EQ(control().SentenceIndex, 0);
  EXPECT_EQ(control().ActIndex, 0);
  EXPECT_TRUE(control().PauseTimer.isActive());
  control().Stop();
}

TEST_F(RepHandleTest, EmptyPlanDoesNothing) {
  control().PlanRunning = true;
  StartAt(1100);
  rep.StartPlan();
  // -1 means that no act has started, although PlanRunning is set.
  EXPECT_EQ(control().ActIndex, -1);
  EXPECT_FALSE(control().SpeakTimer.isActive());
  EXPECT_FALSE(control().PauseTimer.isActive());
}

}  // namespace
