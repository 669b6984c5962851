#include "platform/win/WaveOutMixer.h"
#include "playback/engines/BassLoader.h"
#include "playback/engines/TFmMPlayer_Dx.h"
#include "playback/engines/Tmp_base_fun_Bass.h"
#include "playback/player/PlayerFakes.h"
#include "playback/player/Tmp_base.h"
#include "support/AudioFixture.h"
#include "support/DiskAudio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void PumpFor(qint32 ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    QThread::usleep(500);
  }
}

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
  QStringList log;
  FakeHost host(log);
  Tmp_base player([](quint8 kind, Tmp_base &owner) -> std::unique_ptr<Tmp_base_fun> {
    if (kind == kEngineBass) return std::make_unique<Tmp_base_fun_Bass>(owner);
    return nullptr;
  });
  host.Attach(player);
  std::unique_ptr<TFmMPlayer_Dx> dx;
  if (engine == kEngineBass)
    player.SetEngine(kEngineBass);
  else
    dx = std::make_unique<TFmMPlayer_Dx>(player);
  if (player.OpenFile(media) >= 0) {
    player.GetDuration();
    player.SetOpenPhase(TOpenPhase::Ready);
    player.SetRepeatMode(kRepeatPauseAtEnd);
    player.SetAutoRewind(false);
    qint32 startMs = 300;
    for (int volume : volumes) {
      WaveOutMixer::SetVolume(volume);
      PumpFor(100);
      const qsizetype from = disk.pcm().size();
      player.SetSection(startMs, startMs + 600);
      player.Play();
      QElapsedTimer clock;
      clock.start();
      while (player.IsPlaying() && clock.elapsed() < 4000) PumpFor(2);
      PumpFor(150);  // what the device still held
      loudness.push_back(LoudnessOf(disk.pcm(), from, disk.pcm().size()));
      startMs += 800;
    }
  }
  player.SetLocked(true);
  player.Close();
  dx.reset();
  if (engine == kEngineBass) BassShutdown();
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
