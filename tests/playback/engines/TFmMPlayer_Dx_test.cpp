#include "playback/player/PlayerFakes.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"

#include "playback/engines/TFmMPlayer_Dx.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using MediaFixtures::Media;

// Debug lines with the real time they were written at.
class TimedHost : public FakeHost {
 public:
  explicit TimedHost(QStringList &log) : FakeHost(log) { clock.start(); }
  void WriteDebugLine(const QString &line) override { lines.push_back({clock.elapsed(), line}); }
  // Times of the seeks to target (debug lines of first attempts).
  std::vector<qint64> SeeksTo(qint32 target) const {
    std::vector<qint64> out;
    for (const auto &l : lines)
      if (l.second.startsWith(QStringLiteral("1_ %1 ;").arg(target))) out.push_back(l.first);
    return out;
  }

  // Each end of a section syncs with the main timer first: where it ended.
  void TimerMainTimer() override {
    FakeHost::TimerMainTimer();
    if (player) ends.push_back({player->GetPosition(), player->Repeat().SectionA});
    if (onEnd) onEnd();
  }

  QElapsedTimer clock;
  std::vector<std::pair<qint64, QString>> lines;
  Tmp_base *player = nullptr;
  std::vector<std::pair<qint32, qint32>> ends;  // position, section start
  std::function<void()> onEnd;
};

// The real player on the generated tones file (10 s), with sentences of 1 s in
// its sounding stretches and the dummy audio device.
struct MediaRig {
  MediaRig() : dx(player), host(log), bar(player, log) {
    host.Attach(player);
    host.player = &player;
    player.SetSentenceNav(&bar);
    bar.rows = {{200, 1200}, {2200, 3200}, {4200, 5200}, {6200, 7200}};
  }
  void Open() {
    QString error;
    const QString path = MediaFixtures::file(Media::TonesMp3Cbr, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    ASSERT_GE(player.OpenFile(path), 0);
    player.GetDuration();
    player.SetOpenPhase(TOpenPhase::Ready);
    player.ResetSectionToWhole();
  }
  bool WaitPaused(int timeoutMs) {
    return PumpUntil([&] { return player.IsPaused() && !player.SectionEndBusy.IsBusy(); },
                     timeoutMs);
  }

  QStringList log;
  Tmp_base player;
  TFmMPlayer_Dx dx;
  TimedHost host;
  FakeSentenceBar bar;
};

TEST(DirectShowPlayer, OpensMediaAndRefusesWhatItCannotPlay) {
  MediaRig rig;
  EXPECT_LT(rig.player.OpenFile("/nonexistent/sonvera/none.mp3"), 0);
  EXPECT_LT(rig.player.OpenFile(MediaFixtures::file(Media::GarbageMp3)), 0);
  EXPECT_EQ(rig.player.GetPosition(), 0);
  rig.Open();
  EXPECT_NEAR(rig.player.Open().DurationMs, MediaFixtures::kTonesSeconds * 1000, 60);
  EXPECT_TRUE(rig.player.IsPaused() || !rig.player.IsPlaying());
}

TEST(DirectShowPlayer, PausesAtTheSentenceEndOncePerCrossing) {
  for (qint32 tempo : {1000, 500}) {
    SCOPED_TRACE(tempo);
    MediaRig rig;
    rig.Open();
    rig.player.SetRepeatMode(kRepeatPauseAtEnd);
    rig.player.SetSpeed(tempo);
    rig.player.GotoTime(true, nullptr, 2600);
    ASSERT_TRUE(rig.WaitPaused(15000));
    const qint32 pausedAt = rig.player.GetPosition();
    EXPECT_GE(pausedAt, 3199);
    EXPECT_LE(pausedAt, 3199 + 150);  // generous: a loaded CI host
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(rig.log.count("button paused"), 1);
    EXPECT_EQ(rig.player.GetPosition(), pausedAt);
  }
}

TEST(DirectShowPlayer, RepeatsTheSentenceWithThePauseThenMovesOn) {
  MediaRig rig;
  rig.Open();
  Tmp_base &p = rig.player;
  p.SetRepeatMode(kRepeatSentence);
  p.SetRepeatCount(2);
  p.SetPauseMs(400);
  p.GotoTime(true, nullptr, 2300);
  ASSERT_TRUE(PumpUntil([&] { return !rig.host.SeeksTo(3201).empty(); }, 20000));
  const auto plays = rig.host.SeeksTo(2200);
  ASSERT_EQ(plays.size(), 2u);  // the click, then one repeat
  // 1 s of sentence, the 400 ms pause, 50 ms into the seek; late only by the watchdog.
  EXPECT_GE(plays[1] - plays[0], 1000 + 400 + 50 - 20);
  EXPECT_LE(plays[1] - plays[0], 1000 + 400 + 50 + 500);
  // The second end pauses as long, then the next sentence plays from its gap.
  EXPECT_GE(rig.host.SeeksTo(3201)[0] - plays[1], 1000 + 400 + 50 - 20);
  EXPECT_EQ(p.Repeat().SectionA, 4200);
  EXPECT_EQ(p.Repeat().RepeatsLeft, 2);
  ASSERT_TRUE(PumpUntil([&] { return p.IsPlaying(); }, 20000));
  p.Pause();
}

TEST(DirectShowPlayer, SeekDuringThePauseStartsTheNewSentenceCleanly) {
  MediaRig rig;
  rig.Open();
  Tmp_base &p = rig.player;
  p.SetRepeatMode(kRepeatSentence);
  p.SetRepeatCount(2);
  // Far longer than the new sentence takes to play: a pause that ran on
  // would still hold the step when the new sentence ends.
  constexpr qint32 kPauseMs = 20000;
  p.SetPauseMs(kPauseMs);
  // The learner clicks the next sentence half a second into the first pause.
  // The new sentence's end is the last this test needs: the lock ends its own
  // pause at once.
  rig.host.onEnd = [&] {
    if (rig.host.ends.size() == 1)
      QTimer::singleShot(500, [&] { p.GotoTime(true, nullptr, 4300); });
    else
      p.SetLocked(true);
  };
  p.GotoTime(true, nullptr, 2300);
  ASSERT_TRUE(PumpUntil([&] { return p.IsLocked(); }, 2 * kPauseMs + 20000));
  ASSERT_EQ(rig.host.ends.size(), 2u);
  EXPECT_NEAR(rig.host.ends[0].first, 3200, 150);
  EXPECT_EQ(rig.host.ends[0].second, 2200);
  EXPECT_NEAR(rig.host.ends[1].first, 5200, 150);
  EXPECT_EQ(rig.host.ends[1].second, 4200);
  EXPECT_EQ(p.Repeat().RepeatsLeft, 1);          // the new sentence's end was counted once
  EXPECT_EQ(rig.host.SeeksTo(2200).size(), 1u);  // the old one was not replayed
  EXPECT_EQ(rig.host.SeeksTo(4200).size(), 1u);  // nor the new one before its end
}

}  // namespace
