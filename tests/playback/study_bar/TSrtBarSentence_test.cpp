/*
 * Checks the subtitle sentence bar together with its player, over one fixed lesson of four
 * sentences. A position reaches the bar through its tick, showdia, or through a sentence command;
 * the bar moves its cursor to a row and draws the text, and a command also seeks the player and
 * sets its marks or repeat range. The checks then read both sides: text and cursor from the bar,
 * position, marks and range from the player. Bar and player keep their state between calls, so
 * within a test the order of calls and table rows matters.
 */
#include "playback/study_bar/TSrtBarSentence.h"

#include "playback/player/Tmp_base.h"

#include "SentenceRig.h"
#include "playback/player/PlayerFakes.h"

#include <QObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The times are picked for their edges: a 500 ms gap after "one", none between "two" and "three",
// which share 4000, and a gap of two seconds before "four".
const char *kSrt = R"(1
00:00:01,000 --> 00:00:02,500
one

2
00:00:03,000 --> 00:00:04,000
two

3
00:00:04,000 --> 00:00:05,500
three

4
00:00:07,500 --> 00:00:08,500
four
)";

// Text, start and end of each sentence by its zero-based index, the index that Cursor().Index()
// gives. They repeat kSrt, so a change there has to be made here too.
const char *kTexts[] = {"one", "two", "three", "four"};
const qint32 kHeads[] = {1000, 3000, 4000, 7500};
const qint32 kEnds[] = {2500, 4000, 5500, 8500};

class SrtBarTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.ready); }
  // Has to stay above the two references: members are initialised in the order of their
  // declaration, and both references reach into the rig.
  SentenceRig rig{kSrt};
  TSrtBarSentence &bar = *rig.bar;
  Tmp_base &player = *rig.player;
};

TEST_F(SrtBarTest, TickShowsTheSentenceAtEachPosition) {
  // One second of prolonging keeps "three", which ends at 5500, on the bar until 6500: the row at
  // 6000 still shows it and the row at 6600 finds it blanked.
  rig.host.prolongSec = 1;
  struct Row {
    const char *name;
    qint32 t;
    int ticks;  // 20 ticks reach the blank-after-end rule
    const char *shown;
  } rows[] = {
      {"before the first sentence", 500, 1, " "},
      {"inside the first", 1000, 1, "one"},
      {"a gap keeps it within the prolong time", 2600, 20, "one"},
      {"the next sentence", 3000, 1, "two"},
      {"an adjacent sentence", 4100, 1, "three"},
      {"half a second past the end", 6000, 20, "three"},
      {"past the prolong time the bar blanks", 6600, 20, "    "},
      {"first reached in its last 500 ms", 8100, 1, "    "},
      {"still not shown later in it", 8300, 20, "    "},
      {"back into the blanked sentence shows it again", 4200, 1, "three"},
  };
  // The rows share one bar and build on each other. The tick at 8100 has 400 ms of "four" left and
  // draws nothing new, so the blank from 6600 is still there at 8300.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    for (int i = 0; i < row.ticks; ++i) bar.showdia(row.t);
    // The count of spaces matters: a single space stands for no sentence yet, four spaces for a
    // text blanked after its end.
    EXPECT_EQ(bar.ShownText(), QString::fromUtf8(row.shown));
  }
}

TEST_F(SrtBarTest, CommandMarkPausesOnce) {
  player.SeekTo(2000);
  player.Play();
  rig.views.commandAt = 2200;
  // The mark at 2200 takes effect when it falls between two ticks, so this first tick only gives
  // the bar an earlier position to compare with the next one.
  bar.showdia(2100);
  bar.showdia(2300);
  EXPECT_TRUE(player.IsPaused());
  player.Play();
  bar.showdia(2400);
  EXPECT_FALSE(player.IsPaused()) << "the mark lies behind the last tick now";
}

// Ends and range starts come back one millisecond early: sentence 1, 3000 to 4000, is given as
// 2999 to 3999. With no next sentence to take, the range runs from duration - 3 to one past the
// position, as 8451 for 8450.
TEST_F(SrtBarTest, SentenceGeometry) {
  const qint32 duration = static_cast<qint32>(player.Open().DurationMs);
  struct Row {
    const char *name;
    qint32 t;
    qint32 endForSeek;
    bool nearEnd;
    qint32 a, b;
    bool nearBoundary;
  } rows[] = {
      {"inside a sentence", 1200, 2499, false, 0, 0, false},
      {"near its end takes the next", 2450, 3999, true, 2999, 3999, true},
      {"in a gap", 2700, 3999, true, 2999, 3999, true},
      {"before the first sentence", 500, 2499, false, 0, 0, false},
      {"second to last near its end", 5450, 8499, true, 7499, 8499, true},
      {"last near its end", 8450, duration, true, duration - 3, 8451, true},
      {"after the last", 9000, duration, true, duration - 3, 9001, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(bar.SentenceEndForSeek(row.t), row.endForSeek);
    qint32 a = 0, b = 0;
    ASSERT_EQ(bar.NextRangeIfNearEnd(row.t, a, b), row.nearEnd);
    // The range is compared only when one was reported; the zeros in the other rows are fillers.
    if (row.nearEnd) {
      EXPECT_EQ(a, row.a);
      EXPECT_EQ(b, row.b);
    }
    // The window is 500 ms. At 2700 the next head is 300 ms away and counts; at 1200 the end of
    // the sentence is 1300 ms away and doesn't.
    EXPECT_EQ(bar.NearNextBoundary(row.t, TSrtBarSentence::kRowAtTime, 500), row.nearBoundary);
  }
}

// Sentence commands on the real player: where the play position lands.
TEST_F(SrtBarTest, SentenceCommandsLandAtTheHead) {
  using Command = std::function<void(TSrtBarSentence &)>;
  const Command next = [](TSrtBarSentence &b) { b.btnDlgNextClick(nullptr); };
  const Command previous = [](TSrtBarSentence &b) { b.btnDlgPreClick(nullptr); };
  const Command exact = [](TSrtBarSentence &b) { b.btnDlgPreClick_exact(nullptr); };
  const Command head = [](TSrtBarSentence &b) { b.btnDlgPreClick_exact_curHead(nullptr); };
  // A shift of 200 ms starts the sentence early: the head at 4000 less 200, plus the 2 ms that the
  // other landings also show, gives 3802.
  const Command shifted = [](TSrtBarSentence &b) { b.SentenceStep(1, 200, false, nullptr); };
  struct Row {
    const char *name;
    quint8 mode;
    bool paused;
    qint32 from;
    Command command;
    qint32 lands;  // -1: stays where it was
    int sentence;
  } rows[] = {
      {"next goes to the next head", kRepeatNormal, false, 3500, next, 4002, 2},
      {"next while paused at the head replays it", kRepeatNormal, true, 3100, next, 3002, 1},
      {"next while paused later goes on", kRepeatNormal, true, 3600, next, 4002, 2},
      {"previous late in a sentence goes to its head", kRepeatNormal, false, 5200, previous, 4002,
       2},
      {"previous early goes back one", kRepeatNormal, false, 4500, previous, 3002, 1},
      {"exact previous always goes back one", kRepeatNormal, false, 5200, exact, 3002, 1},
      {"exact previous paused at a head goes back two", kRepeatNormal, true, 4100, exact, 1002, 0},
      {"current head", kRepeatNormal, false, 5000, head, 4002, 2},
      {"current head paused at it goes back one", kRepeatNormal, true, 4050, head, 3002, 1},
      {"a shift lands before the head", kRepeatNormal, false, 3500, shifted, 3802, 2},
      {"pause-at-end mode", kRepeatPauseAtEnd, false, 3500, next, 4002, 2},
      {"A-B mode ignores sentence commands", kRepeatAbKey, true, 3500, next, -1, 1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    player.SetRepeatMode(row.mode);
    // The section starts at the row's position, which also puts the player there, so a command
    // that is ignored leaves it at row.from.
    player.SetSection(row.from, player.Open().DurationMs);
    if (row.paused)
      player.Pause();
    else
      player.Play();
    // The tick tells the bar which sentence the position is in before the command steps from it.
    // In A-B mode this is the index that has to remain.
    bar.showdia(row.from);
    row.command(bar);
    const qint32 expected = row.lands < 0 ? row.from : row.lands;
    const qint32 position = player.GetPosition();
    // The player goes on playing after the seek, so the upper side allows 300 ms of progress; the
    // lower side allows only 30 ms for an inexact landing.
    EXPECT_GE(position, expected - 30);
    EXPECT_LE(position, expected + 300);
    EXPECT_EQ(bar.Cursor().Index(), row.sentence);
    // A command has to leave the busy mark released by the time it returns.
    EXPECT_FALSE(player.SentenceNavBusy.IsBusy());
    // An ignored command leaves the player paused as it was, so text and playing are checked only
    // for rows that land somewhere.
    if (row.lands >= 0) {
      EXPECT_EQ(bar.ShownText(), kTexts[row.sentence]);
      EXPECT_TRUE(player.IsPlaying());
    }
  }
}

// A step in normal mode: the bar draws the new sentence only once the player
// stands in it, never over the sound of the sentence it leaves.
TEST_F(SrtBarTest, StepShowsTheSentenceOnceTheSeekLanded) {
  struct Row {
    const char *name;
    qint32 from;
    qint32 shiftMs;
    int sentence;
  } rows[] = {
      {"next from the middle of a sentence", 3500, 0, 2},
      {"next over a gap", 1500, 0, 1},
      {"a shifted step lands before the head", 3500, 200, 2},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    player.SetRepeatMode(kRepeatNormal);
    player.SetSection(row.from, player.Open().DurationMs);
    player.Play();
    bar.showdia(row.from);
    QList<qint32> drawnAt;
    // Notes where the player stands at the moment of each drawing; texts of other sentences are
    // passed over, as only the new one must wait for the seek.
    rig.host.shown = [&](const QString &text) {
      if (text == kTexts[row.sentence]) drawnAt << player.GetPosition();
    };
    bar.SentenceStep(1, row.shiftMs, false, nullptr);
    // The hook refers to drawnAt and row, which end with this pass of the loop, so it is taken off
    // first.
    rig.host.shown = nullptr;
    // Without a drawing the loop below would have nothing to check and would pass.
    ASSERT_FALSE(drawnAt.isEmpty()) << "the new sentence was never drawn";
    // For the shifted row this is 4000 - 200 + 2 = 3802, so a drawing counts as landed from 3752
    // on and has to come before the sentence ends at 5500.
    const qint32 target = kHeads[row.sentence] - row.shiftMs + 2;
    for (qint32 at : drawnAt) {
      EXPECT_GE(at, target - 50) << "drawn while the player still stood at " << at;
      EXPECT_LT(at, kEnds[row.sentence]);
    }
  }
}

// Whoever reads the current sentence (the bar itself while it draws, the
// tick, the windows) finds the index and the text of one and the same row.
TEST_F(SrtBarTest, CurrentSentenceIndexAndTextAgree) {
  QStringList mismatches;
  const auto check = [&](const char *when) {
    const TSentenceCursor &sentence = bar.Cursor();
    const int index = sentence.Index();
    const QString text = sentence.Text();
    // No current sentence means index -1, blank text and a negative end, all together. Otherwise
    // text, start and end must all belong to the row that the index names.
    const bool agree = index < 0 ? text.trimmed().isEmpty() && sentence.EndMs() < 0
                                 : text == kTexts[index] && sentence.StartMs() == kHeads[index] &&
                                       sentence.EndMs() == kEnds[index];
    if (!agree) mismatches << QStringLiteral("%1: %2 with \"%3\"").arg(when).arg(index).arg(text);
  };
  rig.host.shown = [&](const QString &) { check("while drawing"); };
  QList<int> heard;
  bar.Cursor().SetObserver([&](const TSentenceCursor &sentence) {
    heard << sentence.Index();
    check("told of a move");
  });
  struct Row {
    const char *name;
    std::function<void()> action;
  } rows[] = {
      {"a tick in a sentence", [&] { bar.showdia(1000); }},
      {"a tick first in the last part of one", [&] { bar.showdia(8100); }},
      {"a tick before the first", [&] { bar.showdia(500); }},
      {"a tick in a gap after a sentence", [&] { bar.showdia(6000); }},
      {"a step",
       [&] {
         bar.showdia(3500);
         bar.SentenceStep(1, 0, false, nullptr);
       }},
      {"the slider released", [&] { bar.ShowSentenceAt(1200); }},
      {"a new subtitle", [&] { bar.ResetForNewSubtitle(); }},
  };
  player.SetRepeatMode(kRepeatNormal);
  for (const Row &row : rows) {
    row.action();
    check(row.name);
  }
  // Hook and observer refer to locals of this test, while the bar belongs to the fixture and
  // outlives them, so both are detached here.
  rig.host.shown = nullptr;
  bar.Cursor().SetObserver(nullptr);
  // One entry for each move: 0 at 1000, 3 at 8100, -1 at 500, 2 at 6000 in the gap, 1 and then 2
  // for the tick and the step, 0 at 1200, and -1 for the reset.
  EXPECT_EQ(heard, QList<int>({0, 3, -1, 2, 1, 2, 0, -1})) << "each move told once, none unmoved";
  EXPECT_TRUE(mismatches.isEmpty()) << mismatches.join("; ").toStdString();
}

// A shifted step lands in the sentence before its target: the ticks there
// keep the target's text for a while, but a seek of the learner's shows the
// sentence it reaches at once.
TEST_F(SrtBarTest, ShiftedStepSetsTheMarks) {
  bar.showdia(3500);
  bar.SentenceStep(1, 900, false, nullptr);
  // The mark is the head less the shift, 4000 - 900 = 3100, without the 2 ms that are added to a
  // landing.
  EXPECT_EQ(player.Marks().ResumeMarkMs, 3100);
  EXPECT_EQ(bar.ShownText(), "three");
  // 3110 lies inside "two", so a plain tick here would change the text back to the sentence before
  // the target.
  bar.showdia(3110);
  EXPECT_EQ(bar.ShownText(), "three") << "the tick kept the stepped-to sentence";
  // Showing a sentence for a position ends the hold, so the same tick at 3110 now has a different
  // result.
  bar.ShowSentenceAt(4100);
  bar.showdia(3110);
  EXPECT_EQ(bar.ShownText(), "two") << "after the learner's seek the tick shows at once";
  bar.SentenceStep(1, 900, false, nullptr);
  EXPECT_EQ(bar.ShownText(), "three");
  // 7600 is 4500 ms past the resume mark, far enough for the hold to have run out without any
  // seek.
  bar.showdia(7600);
  EXPECT_EQ(bar.ShownText(), "four") << "long after the step the tick shows again";
}

TEST_F(SrtBarTest, PauseAtEndStopsAtTheSentenceEnd) {
  player.SetRepeatMode(kRepeatPauseAtEnd);
  player.SetSection(3500, player.Open().DurationMs);
  bar.showdia(3500);
  bar.btnDlgNextClick(nullptr);
  // The stop belongs to the sentence stepped to, "three", and lies one millisecond before its end
  // at 5500.
  EXPECT_EQ(player.Marks().StopMs, 5499);
}

TEST_F(SrtBarTest, SentenceRepeatJumps) {
  player.SetRepeatMode(kRepeatSentence);
  player.SetRepeatCount(2);
  const qint32 duration = static_cast<qint32>(player.Open().DurationMs);
  struct Row {
    const char *name;
    qint32 from;
    std::function<void()> command;
    qint32 a, b, repeatsLeft, lands;
  } rows[] = {
      {"next plays the next sentence with its plays", 3500, [&] { bar.btnDlgNextClick(nullptr); },
       4000, 5500, 2, 4000},
      {"next before the first sentence starts 100 ms before it", 200,
       [&] { bar.btnDlgNextClick(nullptr); }, 1000, 2500, 2, 900},
      {"past the last sentence plays to the end once", 8600,
       [&] { bar.JumpSentence(8600, 1, false, 0); }, 8601, duration, 1, 8601},
      {"the gap before the target plays too", 1200, [&] { bar.JumpSentence(1200, 1); }, 3000, 4000,
       2, 2501},
      {"extra plays", 1200, [&] { bar.JumpSentence(1200, 1, true, 3); }, 3000, 4000, 5, 3000},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the range of the row before, so its numbers can't pass for the result of this one.
    player.SetRepeatRange(-1, -1, -1);
    player.SetSection(row.from, duration);
    player.Pause();
    bar.showdia(row.from);
    row.command();
    // The range holds the sentence's own times, with no millisecond taken off. Plays left are the
    // repeat count of 2 plus the extra ones, so 3 extra give 5.
    EXPECT_EQ(player.Repeat().SectionA, row.a);
    EXPECT_EQ(player.Repeat().SectionB, row.b);
    EXPECT_EQ(player.Repeat().RepeatsLeft, row.repeatsLeft);
    EXPECT_GE(player.GetPosition(), row.lands - 30);
    EXPECT_LE(player.GetPosition(), row.lands + 300);
  }
  // Set by the second row, 100 ms before the head at 1000; the three jumps after it leave the mark
  // alone.
  EXPECT_EQ(player.Marks().PlayFromMs, 900);
}

TEST_F(SrtBarTest, RepeatFromPosition) {
  player.SetRepeatCount(3);
  const qint32 duration = static_cast<qint32>(player.Open().DurationMs);
  struct Row {
    const char *name;
    qint32 t;
    qint32 a, b, repeatsLeft, lands;
  } rows[] = {
      {"inside a sentence", 1200, 1000, 2500, 3, 1000},
      {"a gap takes the next sentence", 2700, 3000, 4000, 3, 2700},
      {"after the last sentence", 9000, duration - 3, duration - 2, 1, 9000},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // Inside a sentence playing goes back to its head, from 1200 to 1000. In a gap it starts where
    // it stands, at 2700, though the range begins at 3000.
    bar.RepeatFromPosition(row.t);
    EXPECT_EQ(player.Repeat().SectionA, row.a);
    EXPECT_EQ(player.Repeat().SectionB, row.b);
    EXPECT_EQ(player.Repeat().RepeatsLeft, row.repeatsLeft);
    // The stop mark is the end of the range itself here, not one millisecond less as in
    // pause-at-end mode.
    EXPECT_EQ(player.Marks().StopMs, row.b);
    EXPECT_NEAR(player.GetPosition(), row.lands, 30);
    EXPECT_EQ(player.Repeat().PauseMs, 500) << "the repeat handler recomputed the pause";
  }
}

TEST_F(SrtBarTest, DisplayTextLeavesOutHiddenLines) {
  rig.host.hidden[0] = true;
  bar.SetCurrentSentence(1, 0, false);
  // Hiding affects what is displayed and not what the cursor holds: the same sentence gives "two"
  // here and an empty text below.
  EXPECT_EQ(bar.Cursor().Text(), "two");
  EXPECT_EQ(bar.DisplayText(), "");
  rig.host.hidden[0] = false;
  bar.ShowSentence(1, false);
  bar.ToggleHideSentence();
  EXPECT_EQ(bar.ShownText(), " ");
  bar.ToggleHideSentence();
  EXPECT_EQ(bar.ShownText(), "two");
}

TEST_F(SrtBarTest, WithoutSubtitleCommandsStepByTheOption) {
  QStringList log;
  // The step length comes from the player's host, so one is set here; its step is 5000 ms, as 6000
  // to 1000 and back shows.
  FakeHost stepHost(log);
  player.SetHost(&stepHost);
  rig.host.loaded = false;
  player.SetSection(6000, player.Open().DurationMs);
  player.Pause();
  bar.btnDlgPreClick(nullptr);
  EXPECT_NEAR(player.GetPosition(), 1000, 30);
  bar.btnDlgNextClick(nullptr);
  EXPECT_NEAR(player.GetPosition(), 6000, 30);
  // The host is a local of this test and the player outlives it, so the pointer is cleared before
  // it dangles.
  player.SetHost(nullptr);
}

}  // namespace
