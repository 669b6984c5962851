#pragma once

#include "support/DiskAudio.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// How far past each sentence end the learner hears the media: a real player
// (the DirectShow or the BASS engine) plays sentences in "pause at sentence
// end" mode into SDL's disk driver; each run of sound heard starts with its
// sentence and should last the sentence's length at the tempo. Shared by the
// tests and the benchmark.
namespace HeardEnds {

// A file that never falls silent (noise shaped like syllables), so that any
// sound past a sentence end is heard; MP3, 44.1 kHz stereo. Empty on failure.
QString ContinuousSpeechMp3(int seconds);

struct Result {
  // Per sentence, ms between its end and the last sound heard, as heard (at
  // the tempo; negative: the end was cut off). Empty, with error set, on failure.
  std::vector<double> latenessMs;
  // Per sentence, each run of sound traced back to the media: ms from the
  // section's start to where its first block comes from, and from the
  // section's end to where the last block before the closing fade ends
  // (negative: the sound stops short of the end). NaN where a block matches
  // nothing of the media around its place (sound from elsewhere).
  std::vector<double> startFromMs;
  std::vector<double> contentEndMs;
  // Per sentence, ms of output from its Play to its first sound (at least; the
  // output read at Play may lag what the device wrote).
  std::vector<double> soundAfterPlayMs;
  QString error;
};

// Traces each run of sound heard (frames of 44.1 kHz stereo) back to the
// decoded media, against its section, into startFromMs and contentEndMs.
void TraceBursts(const QByteArray &heard, const QByteArray &media,
                 const std::vector<DiskAudio::Burst> &bursts,
                 const std::vector<std::pair<qint32, qint32>> &sections, Result &result);

// engine: kEngineDirectShow or kEngineBass; tempo in thousandths. `playing`,
// when given, is told as each sentence starts (true) and once it has ended.
// The sound is traced in `reference` (frames of 44.1 kHz stereo from the
// media's time 0), or by default in ffmpeg's decoding of the media.
Result Play(quint8 engine, qint32 tempo, const QString &media,
            const std::vector<std::pair<qint32, qint32>> &sentences,
            const std::function<void(bool)> &playing = {}, const QByteArray &reference = {});

// What was heard, for a report: the error, or per sentence how late it ended
// and where its first and last sound came from.
std::string Describe(const Result &heard, quint8 engine, qint32 tempo);

}  // namespace HeardEnds
