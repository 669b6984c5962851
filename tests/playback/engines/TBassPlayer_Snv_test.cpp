/*
 * Plays generated MP3s through the real BASS start-up and sound output, while a scripted message
 * box records what the learner would be told. The tests follow a channel from open to its end,
 * then the ways it can fail: a bad file, no library, no device, or a device held by someone else.
 * Library presence, the BASS start-up and the SDL driver variable are shared by the whole process,
 * so each test puts back what it changes.
 */
#include "playback/engines/TBassPlayer_Snv.h"

#include "platform/filters/SdlDevices.h"
#include "playback/engines/BassLoader.h"

#include "BassTestFiles.h"
#include "support/ScriptedMessageBox.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

namespace {

class TBassPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(TestMp3s().vbr.isEmpty()); }
  void TearDown() override {
    BassShutdown();
    SetBassLibraryPresent(true);
  }
};

// Polls by sleeping and runs no Qt event loop, so whatever is awaited has to happen without one.
// The condition is checked once more after the time-out, and that last answer is the result.
template <typename Done>
bool waitFor(Done done, int timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < timeoutMs) QThread::msleep(5);
  return done();
}

TEST_F(TBassPlayerTest, PlaysSeeksAndEndsAtTheTempo) {
  ScriptedMessageBox box;
  TBassPlayer_Snv player;
  // Atomic because the end may be signalled from another thread while this one sleeps in waitFor.
  std::atomic<int> ends{0};
  player.OnEnd = [&](TBassPlayer_Snv *, qint32) { ++ends; };
  ASSERT_EQ(player.Open(TestMp3s().vbr), 0);
  EXPECT_EQ(player.GetDurationMs(), 3000);
  EXPECT_EQ(player.GetPositionMs(), 0);
  player.SetTempo(50);
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_TRUE(waitFor([&] { return player.GetPositionMs() > 300; }));
  player.Pause();
  EXPECT_FALSE(player.IsPlaying());
  player.SetPositionMs(2500);
  EXPECT_EQ(player.GetPositionMs(), 2500);
  player.Play();
  EXPECT_TRUE(waitFor([&] { return ends.load() == 1; })) << "the end sync reached the player";
  // The end callback may come before the player has left its playing state, so this is waited for
  // separately.
  EXPECT_TRUE(waitFor([&] { return !player.IsPlaying(); }));
  EXPECT_EQ(player.GetPositionMs(), 3000);
  EXPECT_TRUE(box.shown().isEmpty());
}

TEST_F(TBassPlayerTest, FailedOpenLeavesNoChannel) {
  struct Row {
    const char *name;
    bool library;
    QStringList messages;
  };
  // A missing file is reported to the learner, but a missing library makes the open fail silently.
  // Either way the calls below must be harmless without a channel and read as 0 or not playing.
  for (const Row &row : {Row{"bad file", true, {"Selected file couldnt be loaded!"}},
                         Row{"no library", false, {}}}) {
    SCOPED_TRACE(row.name);
    SetBassLibraryPresent(row.library);
    ScriptedMessageBox box;
    TBassPlayer_Snv player;
    EXPECT_EQ(player.Open(TestMp3s().folder + "/missing.mp3"), -1);
    QStringList shown;
    for (const auto &message : box.shown()) shown << message.text;
    EXPECT_EQ(shown, row.messages);
    player.Play();
    player.Pause();
    player.Stop();
    player.SetPositionMs(1000);
    player.SetTempo(20);
    EXPECT_EQ(player.GetPositionMs(), 0);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetDurationMs(), 0);
    // The first row started BASS; without this the second would find it still running instead of
    // meeting the absent library.
    BassShutdown();
  }
}

TEST_F(TBassPlayerTest, DeviceFailureIsReportedOnce) {
  const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
  qputenv("SDL_AUDIODRIVER", "no-such-driver");
  ScriptedMessageBox box;
  BassStartup();
  BassStartup();
  // Restored before the checks, so a failed assertion cannot leave the bad driver set for later
  // tests.
  qputenv("SDL_AUDIODRIVER", driver);
  // Started up and device open are separate states: start-up counts as done without a device,
  // which keeps the second call from reporting again.
  EXPECT_TRUE(BassStartedUp());
  EXPECT_FALSE(BassDeviceOpen());
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, "bass.dll Can't initialize device");
  TBassPlayer_Snv player;
  EXPECT_EQ(player.Open(TestMp3s().vbr), -1) << "a stream that needs the device";
}

void quietOutput(void *, uint8_t *stream, int len) { std::fill(stream, stream + len, 0); }

// Another program holds the only output (the tests' driver has one): a play
// says so in the start-up's words, once however often the learner tries, and
// again only after a play got the device in between.
TEST_F(TBassPlayerTest, APlayWithoutTheDeviceIsReportedOnceUntilOneGetsIt) {
  ScriptedMessageBox box;
  TBassPlayer_Snv player;
  ASSERT_EQ(player.Open(TestMp3s().vbr), 0);
  const auto otherProgram = [] {
    return OpenSdlAudioDevice({}, false, 44100, 2, 1024, quietOutput, nullptr);
  };
  // This succeeds although the player already has a file open, so opening alone does not hold the
  // device; playing does.
  uint32_t other = otherProgram();
  ASSERT_NE(other, 0u);
  player.Play();
  player.Play();
  EXPECT_FALSE(player.IsPlaying());
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, "bass.dll Can't initialize device");
  CloseSdlAudioDevice(other);

  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  player.Stop();
  // The player has to let the device go here, or the other program could not open it again below.
  player.Close();
  ASSERT_EQ(player.Open(TestMp3s().vbr), 0);
  other = otherProgram();
  ASSERT_NE(other, 0u);
  player.Play();
  EXPECT_EQ(box.shown().size(), 2) << "told again after a play got the device";
  CloseSdlAudioDevice(other);
}

}  // namespace
