// How late the end of a sentence is noticed: the player plays 200 short
// sentences of a generated file (dummy audio device) in "pause at sentence end"
// mode; each end step reads the position the audio renderer has played to and
// compares it with the sentence end. Latency is given in wall-clock ms.
#include "MsCounters.h"
#include "playback/player/PlayerFakes.h"
#include "support/MediaFixtures.h"

#include "playback/engines/TFmMPlayer_Dx.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kEnds = 200;
constexpr qint32 kSentenceMs = 100;

class LatencyHost : public FakeHost {
 public:
  explicit LatencyHost(QStringList &log) : FakeHost(log) {}
  void TimerMainTimer() override {
    if (player) ends.push_back(player->GetPosition() - player->Marks().StopMs);
  }
  Tmp_base *player = nullptr;
  std::vector<qint32> ends;  // media ms past the sentence end
};

void BM_SentenceEndLatency(benchmark::State &state) {
  const qint32 tempo = static_cast<qint32>(state.range(0));
  QStringList log;
  Tmp_base player;
  TFmMPlayer_Dx dx(player);
  LatencyHost host(log);
  host.player = &player;
  host.Attach(player);
  const QString path = MediaFixtures::file(MediaFixtures::Media::TonesWav);
  if (path.isEmpty() || player.OpenFile(path) < 0) {
    state.SkipWithError("no media");
    return;
  }
  player.GetDuration();
  player.SetOpenPhase(TOpenPhase::Ready);
  player.SetRepeatMode(kRepeatPauseAtEnd);  // each end step syncs with the main timer first
  player.SetAutoRewind(false);
  player.SetSpeed(tempo);
  for (auto _ : state) {
    host.ends.clear();
    for (int i = 0; i < kEnds; ++i) {
      const qint32 start = 200 + (i * 337) % 9000;
      player.SetSection(start, start + kSentenceMs);
      player.Play();
      QElapsedTimer timer;
      timer.start();
      const size_t before = host.ends.size();
      while (host.ends.size() == before && timer.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        QThread::usleep(200);
      }
      player.Pause();
    }
  }
  std::vector<double> wallMs;
  for (qint32 lateMs : host.ends) wallMs.push_back(lateMs * 1000.0 / tempo);
  ReportMsCounters(state, std::move(wallMs));
}

BENCHMARK(BM_SentenceEndLatency)->Arg(1000)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
