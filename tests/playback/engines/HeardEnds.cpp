#include "HeardEnds.h"

#include "EnginePlayer.h"
#include "playback/player/Tmp_base.h"
#include "support/AudioFixture.h"
#include "support/DiskAudio.h"
#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <limits>

namespace HeardEnds {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kLoud = 150;               // a sample above this is heard
constexpr long kGapFrames = kRate / 40;  // 25 ms of silence parts two runs of sound

void PumpFor(qint32 ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    QThread::usleep(500);
  }
}

// Plays each sentence to its end, where the end step pauses. The deadlines are
// many times the sound's length: a busy machine only makes this slower.
// The output's length in frames as each sentence's Play came goes into `playedAt`.
bool PlayAll(Tmp_base &player, const DiskAudio &disk, qint32 tempo,
             const std::vector<std::pair<qint32, qint32>> &sentences,
             const std::function<void(bool)> &playing, std::vector<long> &playedAt) {
  player.SetRepeatMode(kRepeatPauseAtEnd);
  player.SetSpeed(tempo);
  for (const auto &[a, b] : sentences) {
    player.SetSection(a, b);
    playedAt.push_back(long(disk.size() / (kChannels * 2)));
    player.Play();
    if (playing) playing(true);
    QElapsedTimer clock;
    clock.start();
    const qint64 limitMs = qint64(b - a) * 1000 / tempo * 4 + 20000;
    while (player.IsPlaying() && clock.elapsed() < limitMs) PumpFor(2);
    if (playing) playing(false);
    if (player.IsPlaying()) return false;
    // Silence between the sentences heard: 100 ms more of the device's output,
    // which comes after what it still held of the sentence.
    disk.waitForMore(qint64(kRate) / 10 * kChannels * 2, 20000);
  }
  return true;
}

constexpr long kBlockFrames = 64;  // 1.5 ms: within one stretch of a tempo change's output
constexpr long kFadeFrames = kRate * 4 / 1000;
constexpr double kNoMatch = std::numeric_limits<double>::quiet_NaN();

QByteArray framesOf(const QByteArray &pcm, long first, long count) {
  return pcm.mid(qsizetype(first) * kChannels * 2, qsizetype(count) * kChannels * 2);
}

// Where in the media the heard frames from `first` on come from, searched
// within 250 ms of `aroundMs`: the media frame of their first sample, or -1.
long traceToMedia(const QByteArray &media, const QByteArray &heard, long first, qint32 aroundMs) {
  const long around = long(aroundMs) * kRate / 1000;
  return MediaFixtures::locateIn(media, framesOf(heard, first, kBlockFrames), kChannels,
                                 around - kRate / 4, around + kRate / 4);
}

double framesToMs(double frames) { return frames * 1000.0 / kRate; }

// Each run of sound heard starts with its sentence; where it should end follows
// from the sentence's length at the tempo.
Result Measure(const QByteArray &heard, qint32 tempo,
               const std::vector<std::pair<qint32, qint32>> &sentences, const QByteArray &media,
               const std::vector<long> &playedAt) {
  Result result;
  const auto bursts = DiskAudio::bursts(heard, kChannels, kLoud, kGapFrames);
  if (bursts.size() != sentences.size()) {
    result.error =
        QString("%1 runs of sound heard for %2 sentences").arg(bursts.size()).arg(sentences.size());
    return result;
  }
  for (size_t i = 0; i < bursts.size(); ++i) {
    const double heardMs = double(bursts[i].last + 1 - bursts[i].first) * 1000.0 / kRate;
    const double sentenceMs = double(sentences[i].second - sentences[i].first) * 1000.0 / tempo;
    result.latenessMs.push_back(heardMs - sentenceMs);
    result.soundAfterPlayMs.push_back(double(bursts[i].first - playedAt[i]) * 1000.0 / kRate);
  }
  TraceBursts(heard, media, bursts, sentences, result);
  return result;
}

}  // namespace

// The sound's first block from the media, and its last one before the fade
// (the fade plays the last milliseconds heard backwards, so it is passed
// over: up to the fade's length plus 1 ms of it may match nothing).
void TraceBursts(const QByteArray &heard, const QByteArray &media,
                 const std::vector<DiskAudio::Burst> &bursts,
                 const std::vector<std::pair<qint32, qint32>> &sentences, Result &result) {
  for (size_t i = 0; i < bursts.size(); ++i) {
    const auto [startMs, endMs] = sentences[i];
    const long from = traceToMedia(media, heard, bursts[i].first, startMs);
    result.startFromMs.push_back(from < 0 ? kNoMatch : framesToMs(from) - startMs);
    double end = kNoMatch;
    for (long back = 0; back <= kFadeFrames + kRate / 1000; back += 4) {
      const long last = bursts[i].last + 1 - back - kBlockFrames;
      const long at = traceToMedia(media, heard, last, endMs);
      if (at < 0) continue;
      end = framesToMs(at + kBlockFrames) - endMs;
      break;
    }
    result.contentEndMs.push_back(end);
  }
}

QString ContinuousSpeechMp3(int seconds) {
  return MakeAudioFile(
      QString("continuous-speech-%1s.mp3").arg(seconds),
      {"-f", "lavfi", "-i", QString("anoisesrc=color=pink:amplitude=0.3:seed=11:d=%1").arg(seconds),
       "-af", "tremolo=f=5:d=0.6", "-ac", "2", "-ar", "44100", "-c:a", "libmp3lame", "-b:a",
       "192k"});
}

std::string Describe(const Result &heard, quint8 engine, qint32 tempo) {
  QString text = QString("%1 at tempo %2: ")
                     .arg(engine == kEngineBass ? "BASS" : "DirectShow")
                     .arg(tempo / 1000.0);
  if (!heard.error.isEmpty()) return (text + heard.error).toStdString();
  for (size_t i = 0; i < heard.latenessMs.size(); ++i)
    text += QString(
                "%1sentence %2: %3 ms late, first sound %4 ms from its start, last %5 ms "
                "from its end")
                .arg(i == 0 ? "" : "; ")
                .arg(i + 1)
                .arg(heard.latenessMs[i], 0, 'f', 1)
                .arg(heard.startFromMs[i], 0, 'f', 1)
                .arg(heard.contentEndMs[i], 0, 'f', 1);
  return text.toStdString();
}

Result Play(quint8 engine, qint32 tempo, const QString &media,
            const std::vector<std::pair<qint32, qint32>> &sentences,
            const std::function<void(bool)> &playing, const QByteArray &reference) {
  Result result;
  QByteArray heard;
  std::vector<long> playedAt;
  {
    DiskAudio disk;
    bool played = false;
    {
      EnginePlayer rig(engine);
      played = rig.Open(media) && PlayAll(rig.Player(), disk, tempo, sentences, playing, playedAt);
    }
    heard = disk.pcm();
    if (!played) {
      result.error = "the player did not open or did not pause at a sentence end";
      return result;
    }
  }
  return Measure(
      heard, tempo, sentences,
      reference.isEmpty() ? MediaFixtures::decodeWithFfmpeg(media, kRate, kChannels) : reference,
      playedAt);
}

}  // namespace HeardEnds
