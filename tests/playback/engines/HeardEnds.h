#pragma once

#include <QString>

#include <utility>
#include <vector>

// How far past each sentence end the learner hears the media: a real player
// (the DirectShow or the BASS engine) plays sentences in "pause at sentence
// end" mode into SDL's disk driver; each run of sound heard starts with its
// sentence and should last the sentence's length at the tempo. Shared by the
// test and the benchmark.
namespace HeardEnds {

// A file that never falls silent (noise shaped like syllables), so that any
// sound past a sentence end is heard; MP3, 44.1 kHz stereo. Empty on failure.
QString ContinuousSpeechMp3(int seconds);

struct Result {
  // Per sentence, ms between its end and the last sound heard, as heard (at
  // the tempo; negative: the end was cut off). Empty, with error set, on failure.
  std::vector<double> latenessMs;
  QString error;
};

// engine: kEngineDirectShow or kEngineBass; tempo in thousandths.
Result Play(quint8 engine, qint32 tempo, const QString &media,
            const std::vector<std::pair<qint32, qint32>> &sentences);

}  // namespace HeardEnds
