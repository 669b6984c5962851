// The loops set in the waveform view, as heard: a real player on either engine
// plays into SDL's disk driver, and each repeat heard is traced back to the
// media to see which part of it was played.
#include "audio_analysis/waveview/TLayerWave.h"
#include "audio_analysis/waveview/TWFPManager.h"
#include "playback/player/Tmp_base.h"

#include "ToneWaveform.h"
#include "WaveViewRig.h"
#include "playback/engines/EnginePlayer.h"
#include "playback/engines/HeardEnds.h"
#include "support/DiskAudio.h"
#include "support/EventPump.h"
#include "support/HeardRetry.h"
#include "support/MediaFixtures.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kLoud = 150;
constexpr long kGapFrames = kRate / 40;  // 25 ms of silence parts two repeats
constexpr int kRepeats = 3;              // measured, after the first run heard

void Mouse(QWidget &target, QEvent::Type type, int x, Qt::MouseButton button,
           Qt::MouseButtons held) {
  const QPointF at(x, 30);  // above the mark band
  QMouseEvent event(type, at, target.mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(&target, &event);
}

enum class Way { TwoPressAb, Selection };

struct Heard {
  qint32 a = 0, b = 0;
  std::vector<DiskAudio::Burst> repeats;  // complete ones, the first run left out
  QByteArray pcm;
  QString error;
};

// Plays the media from its start, sets the loop from 1 s to about 2 s in the
// view as a learner would, and listens until kRepeats repeats are heard whole.
Heard Listen(quint8 engine, qint32 tempo, Way way, const QString &media) {
  Heard heard;
  DiskAudio disk;
  {
    EnginePlayer rig(engine);
    Tmp_base &player = rig.Player();
    if (!rig.Open(media)) {
      heard.error = "the player did not open the media";
    } else {
      player.SetSpeed(tempo);
      player.SetRepeatMode(way == Way::TwoPressAb ? kRepeatAbKey : kRepeatNormal);
      QTemporaryDir dir;
      FakeWaveHost viewHost;
      auto form = std::make_unique<TFmWaveFormPic>(player, viewHost);
      form->PnlWFormCtrl_L->hide();
      form->PnlPboxR->hide();
      form->resize(532, 100);
      form->show();
      QApplication::processEvents();
      form->Manager().Load(WriteToneWaveform(dir.filePath("tone.wForm")));
      form->Manager().Draw(0, true);
      QWidget &wave = form->Manager().Wave();
      const auto xOf = [](qint32 ms) { return 10 + ms / 40; };
      if (way == Way::TwoPressAb) {
        // A right click before the play position loops from the click to it.
        player.Play();
        PumpUntil([&] { return player.GetPosition() >= 2000; }, 10000);
        Mouse(wave, QEvent::MouseButtonPress, xOf(1000), Qt::RightButton, Qt::RightButton);
        Mouse(wave, QEvent::MouseButtonRelease, xOf(1000), Qt::RightButton, Qt::NoButton);
        heard.a = player.Repeat().SectionA;
        heard.b = player.Repeat().SectionB;
      } else {
        Mouse(wave, QEvent::MouseButtonPress, xOf(1000), Qt::LeftButton, Qt::LeftButton);
        for (int x = xOf(1000) + 10; x <= xOf(2000); x += 10)
          Mouse(wave, QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton);
        Mouse(wave, QEvent::MouseButtonRelease, xOf(2000), Qt::LeftButton, Qt::NoButton);
        heard.a = player.Repeat().WaveLoopStart;
        heard.b = player.Repeat().WaveLoopEnd;
      }
      // One more run than measured may be under way when enough are heard.
      const qint64 loopMs = qint64(heard.b - heard.a) * 1000 / tempo + 1000;
      const auto runs = [&] { return DiskAudio::bursts(disk.pcm(), kChannels, kLoud, kGapFrames); };
      if (!PumpUntil([&] { return runs().size() >= kRepeats + 2; },
                     (kRepeats + 3) * loopMs + 10000))
        heard.error = QString("%1 runs of sound heard").arg(runs().size());
      form.reset();
    }
  }
  heard.pcm = disk.pcm();
  const auto all = DiskAudio::bursts(heard.pcm, kChannels, kLoud, kGapFrames);
  if (heard.error.isEmpty()) heard.repeats.assign(all.begin() + 1, all.begin() + 1 + kRepeats);
  return heard;
}

// Where each repeat's first and last sound came from, for a report.
std::string describe(const HeardEnds::Result &traced) {
  QString text;
  for (size_t i = 0; i < traced.startFromMs.size(); ++i)
    text += QString("%1repeat %2: first sound %3 ms from A, last %4 ms from B")
                .arg(i == 0 ? "" : "; ")
                .arg(i + 1)
                .arg(traced.startFromMs[i], 0, 'f', 1)
                .arg(traced.contentEndMs[i], 0, 'f', 1);
  return text.toStdString();
}

// Each repeat heard plays the loop's range: its sound comes from the media
// within 20 ms of A at its start and of B at its end, on either engine, at
// any tempo. The view's selection loop leads in 100 ms before its start, so
// that the ear catches it.
TEST(WaveViewHeard, EachRepeatPlaysTheLoopedRange) {
  const QString media = HeardEnds::ContinuousSpeechMp3(8);
  ASSERT_FALSE(media.isEmpty()) << "ffmpeg could not make the file";
  const QByteArray decoded = MediaFixtures::decodeWithFfmpeg(media, kRate, kChannels);
  const struct {
    const char *name;
    quint8 engine;
    qint32 tempo;
    Way way;
    qint32 leadInMs;
  } rows[] = {{"DirectShow 1.0, two-press A-B", kEngineDirectShow, 1000, Way::TwoPressAb, 0},
              {"DirectShow 0.75, two-press A-B", kEngineDirectShow, 750, Way::TwoPressAb, 0},
              {"BASS 1.0, two-press A-B", kEngineBass, 1000, Way::TwoPressAb, 0},
              {"BASS 1.5, two-press A-B", kEngineBass, 1500, Way::TwoPressAb, 0},
              {"DirectShow 1.0, selection", kEngineDirectShow, 1000, Way::Selection, 100},
              {"BASS 1.0, selection", kEngineBass, 1000, Way::Selection, 100}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const auto listen = [&](HeardEnds::Result &traced) {
      const Heard heard = Listen(row.engine, row.tempo, row.way, media);
      traced = {};
      if (!heard.error.isEmpty()) return heard.error;
      if (heard.b - heard.a < 800) return QString("the loop ends at %1 ms").arg(heard.b);
      const std::pair<qint32, qint32> range(heard.a - row.leadInMs, heard.b);
      HeardEnds::TraceBursts(heard.pcm, decoded, heard.repeats,
                             std::vector<std::pair<qint32, qint32>>(kRepeats, range), traced);
      return QString();
    };
    const auto right = [](const HeardEnds::Result &traced) {
      for (int i = 0; i < int(traced.startFromMs.size()); ++i)
        if (!(std::abs(traced.startFromMs[i]) <= 20.0 && std::abs(traced.contentEndMs[i]) <= 20.0))
          return false;
      return !traced.startFromMs.empty();
    };
    HeardEnds::Result traced;
    QString error = listen(traced);
    // Heard in real time: a play heard wrong may be played again once in the
    // program (HeardRetry).
    if (!(error.isEmpty() && right(traced)) &&
        HeardRetry::Allow(std::string(row.name) + ": " +
                          (error.isEmpty() ? describe(traced) : error.toStdString())))
      error = listen(traced);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (int i = 0; i < kRepeats; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_LE(std::abs(traced.startFromMs[i]), 20.0);  // NaN: sound from elsewhere
      EXPECT_LE(std::abs(traced.contentEndMs[i]), 20.0);
    }
  }
}

}  // namespace
