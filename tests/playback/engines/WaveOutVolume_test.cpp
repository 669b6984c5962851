#include "platform/win/WaveOutMixer.h"
#include "playback/player/Tmp_base.h"

#include "EnginePlayer.h"
#include "support/AudioFixture.h"
#include "support/DiskAudio.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The 99.5th percentile of |sample| in a stretch of what was heard.
int LoudnessOf(const QByteArray &pcm, qsizetype from, qsizetype to) {
  const auto *s = reinterpret_cast<const qint16 *>(pcm.constData());
  std::vector<int> levels;
  for (qsizetype i = from / 2; i < to / 2; ++i) levels.push_back(std::abs(int(s[i])));
  if (levels.empty()) return -1;
  const auto at = levels.begin() + qsizetype(levels.size() * 995 / 1000);
  std::nth_element(levels.begin(), at, levels.end());
  return *at;
}

// Plays one section of a steady tone at each volume through an engine and
// gives the loudness heard during each.
std::vector<int> HeardAtVolumes(quint8 engine, const QString &media,
                                const std::vector<int> &volumes) {
  std::vector<int> loudness;
  DiskAudio disk;
  EnginePlayer rig(engine);
  Tmp_base &player = rig.Player();
  if (rig.Open(media)) {
    player.SetRepeatMode(kRepeatPauseAtEnd);
    qint32 startMs = 300;
    for (int volume : volumes) {
      WaveOutMixer::SetVolume(volume);
      PumpFor(100);
      const qsizetype from = disk.pcm().size();
      player.SetSection(startMs, startMs + 600);
      player.Play();
      PumpUntil([&] { return !player.IsPlaying(); }, 20000);
      PumpFor(150);  // what the device still held
      loudness.push_back(LoudnessOf(disk.pcm(), from, disk.pcm().size()));
      startMs += 800;
    }
  }
  WaveOutMixer::SetVolume(WaveOutMixer::kFullVolume);
  return loudness;
}

// The volume bar is heard: 0 is silence, 128 about half the amplitude of 255,
// through either engine.
TEST(WaveOutVolume, TheLevelScalesWhatEitherEnginePlays) {
  const QString media =
      MakeAudioFile("steady-tone-4s-half-scale.mp3",
                    {"-f", "lavfi", "-i", "sine=frequency=440:duration=4", "-af", "volume=4", "-ac",
                     "2", "-ar", "44100", "-c:a", "libmp3lame", "-b:a", "192k"});
  ASSERT_FALSE(media.isEmpty()) << "ffmpeg could not make the file";
  for (quint8 engine : {kEngineDirectShow, kEngineBass}) {
    SCOPED_TRACE(engine == kEngineBass ? "BASS" : "DirectShow");
    const std::vector<int> heard = HeardAtVolumes(engine, media, {255, 128, 0});
    ASSERT_EQ(heard.size(), 3u) << "the file did not open";
    EXPECT_GT(heard[0], 8000);  // the tone (half of full scale) at full volume
    EXPECT_NEAR(double(heard[1]) / heard[0], 128.0 / 255.0, 0.05);
    EXPECT_LE(heard[2], 2);
  }
}

}  // namespace
