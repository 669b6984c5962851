#include "support/SpokenLesson.h"

#include "support/ChildWait.h"
#include "support/PinkNoise.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

const char *const kTexts[SpokenLesson::kSentences] = {
    "Good morning.",
    "Where is the station?",
    "I would like a cup of tea, please.",
    "Yes.",
    "The weather has been very cold this week.",
    "Could you speak a little more slowly?",
    "Thank you very much.",
    "My brother lives in a small town near the sea.",
    "No.",
    "How much does this book cost?",
    "We are going to the market on Saturday morning.",
    "Please open the window.",
    "She has been learning French for three years.",
    "What time is it?",
    "The train leaves at half past seven.",
    "I don't understand.",
    "Can you help me carry these bags up the stairs?",
    "Excuse me.",
    "He reads the newspaper every day after breakfast.",
    "It is too expensive.",
    "Let's meet in front of the library at noon.",
    "Really?",
    "The children are playing football in the park.",
    "I have lost my keys again.",
    "Would you mind closing the door behind you?",
    "See you tomorrow.",
    "This is the best soup I have ever tasted.",
    "Turn left at the second traffic light.",
    "Of course.",
    "They moved to a bigger apartment last summer.",
    "How long have you been waiting here?",
    "The museum is closed on Mondays.",
    "I think so.",
    "Remember to bring your passport and your ticket.",
    "Is there a bank near here?",
    "Our teacher gave us a lot of homework today.",
    "Wait a moment.",
    "The shop on the corner sells fresh bread every morning.",
    "Happy birthday!",
    "If it rains tomorrow, we will stay at home and watch a film.",
};

constexpr int kEspeakRate = 22050;
constexpr int kLoud = 328;  // -40 dBFS

// One sentence at 44.1 kHz, trimmed to its sound (above kLoud), and the
// samples of silence espeak-ng put before and after that sound.
struct SpokenSentence {
  QList<qint16> sound;  // empty on failure
  qint64 before = 0;
  qint64 after = 0;
  // A recording's own samples before and after its sound (its room and hiss),
  // played instead of `before` and `after` samples of the lesson's room.
  QList<qint16> lead, tail;
};

// What `program` writes with each list of arguments, a few runs at a time;
// empty for a run that failed.
QList<QByteArray> runEach(const QString &program, const QList<QStringList> &runs) {
  QList<QByteArray> out;
  const qsizetype atOnce = std::max(2, QThread::idealThreadCount());
  for (qsizetype from = 0; from < runs.size(); from += atOnce) {
    std::vector<std::unique_ptr<QProcess>> running;
    for (qsizetype k = from; k < std::min(runs.size(), from + atOnce); ++k) {
      running.push_back(std::make_unique<QProcess>());
      running.back()->start(program, runs[k]);
    }
    for (const auto &process : running) {
      const bool done = WaitForChild(*process) && process->exitCode() == 0;
      out.append(done ? process->readAllStandardOutput() : QByteArray());
    }
  }
  return out;
}

// The sentence espeak-ng wrote as `wav`.
SpokenSentence speak(const char *text, const QByteArray &wav, QString *error) {
  if (wav.isEmpty()) {
    if (error) *error = QStringLiteral("espeak-ng failed on: ") + text;
    return {};
  }
  const qsizetype data = wav.indexOf("data");
  if (data < 0) {
    if (error) *error = QStringLiteral("espeak-ng gave no WAV data");
    return {};
  }
  const auto *pcm = reinterpret_cast<const uchar *>(wav.constData() + data + 8);
  const qsizetype count = (wav.size() - data - 8) / 2;
  QList<qint16> in(count);
  for (qsizetype i = 0; i < count; ++i) in[i] = qFromLittleEndian<qint16>(pcm + 2 * i);
  qsizetype first = 0, last = count - 1;
  while (first < count && std::abs(in[first]) < kLoud) ++first;
  while (last > first && std::abs(in[last]) < kLoud) --last;
  // Twice the rate, the samples between drawn halfway.
  SpokenSentence out{{}, 2 * first, 2 * (count - 1 - last)};
  out.sound.reserve(2 * (last - first + 1));
  for (qsizetype i = first; i <= last; ++i) {
    out.sound.append(in[i]);
    if (i < last) out.sound.append(qint16((in[i] + in[i + 1]) / 2));
  }
  return out;
}

// The prompts telephony packages ship, each voice in a folder of its own
// here, at 8 kHz (16-bit mono WAV files).
const char *const kRecordings = "/usr/share/asterisk/sounds/";
const char *const kEnglishVoice = "en_US_f_Allison";
constexpr int kRecordedRate = 8000;

// The samples of a 16-bit mono WAV file; empty when it is none.
QList<qint16> readMonoWav(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray wav = file.readAll();
  const qsizetype data = wav.indexOf("data");
  if (!wav.startsWith("RIFF") || data < 0 || wav.size() < data + 8) return {};
  QList<qint16> samples((wav.size() - data - 8) / 2);
  qFromLittleEndian<qint16>(wav.constData() + data + 8, samples.size(), samples.data());
  return samples;
}

// First and last index of the samples above kLoud; last < first when none is.
std::pair<qsizetype, qsizetype> loudSpan(const QList<qint16> &samples) {
  qsizetype first = 0, last = samples.size() - 1;
  while (first < samples.size() && std::abs(samples[first]) < kLoud) ++first;
  while (last > first && std::abs(samples[last]) < kLoud) --last;
  return {first, last};
}

// The prompts of `voice` whose sound (above kLoud) lasts 0.3 to 4 s, in
// file-name order.
QStringList usableRecordings(const QString &voice) {
  QDirIterator files(kRecordings + voice, {"*.wav"}, QDir::Files, QDirIterator::Subdirectories);
  QStringList paths;
  while (files.hasNext()) paths << files.next();
  paths.sort();
  QStringList usable;
  for (const QString &path : std::as_const(paths)) {
    if (path.contains("/silence/")) continue;
    const auto [first, last] = loudSpan(readMonoWav(path));
    const qsizetype length = last - first + 1;
    if (length >= kRecordedRate * 3 / 10 && length <= kRecordedRate * 4) usable << path;
  }
  return usable;
}

// A prompt made 44.1 kHz, split where its sound starts and stops; empty
// sound when it has none.
SpokenSentence splitRecording(const QByteArray &raw) {
  QList<qint16> samples(raw.size() / 2);
  qFromLittleEndian<qint16>(raw.constData(), samples.size(), samples.data());
  const auto [first, last] = loudSpan(samples);
  SpokenSentence sentence;
  if (last < first) return sentence;
  sentence.lead = samples.first(first);
  sentence.sound = samples.sliced(first, last - first + 1);
  sentence.tail = samples.sliced(last + 1);
  return sentence;
}

// The prompts made 44.1 kHz by sox (its dither repeatable), as a telephone
// line carries them when asked; a prompt sox failed on is left out.
QList<SpokenSentence> resampleRecordings(const QString &sox, const QStringList &paths,
                                         bool telephone) {
  QList<QStringList> runs;
  for (const QString &path : paths) {
    runs.append({"-R", path, "-t", "raw", "-r", QString::number(SpokenLesson::kRate), "-e",
                 "signed", "-b", "16", "-c", "1", "-"});
    if (telephone)
      runs.last() << "sinc"
                  << "300-3400";
  }
  QList<SpokenSentence> out;
  for (const QByteArray &raw : runEach(sox, runs)) {
    const SpokenSentence sentence = splitRecording(raw);
    if (!sentence.sound.isEmpty()) out.append(sentence);
  }
  return out;
}

// A room's noise, white (even over all frequencies), pink or brown (a
// rumble, falling 6 dB an octave), at a peak that may move over the lesson.
class RoomNoise {
 public:
  RoomNoise(std::mt19937 &random, const SpokenLesson::Room &room)
      : random_(random), room_(room), pink_(random, kUnit) {}

  double next(double peak) {
    switch (room_.noise) {
      case SpokenLesson::Noise::White:
        return peak * unit_(random_);
      case SpokenLesson::Noise::Pink:
        return peak * pink_.next() / kUnit;
      case SpokenLesson::Noise::Brown:
        brown_ = kBrownLeak * brown_ + unit_(random_);
        return std::clamp(peak * brown_ / kBrownPeak, -peak, peak);
    }
    return 0;
  }

 private:
  static constexpr int kUnit = 10000;
  // A leaky sum of white noise (its corner near 35 Hz at 44.1 kHz); it
  // swings about 5.8 around zero, and rarely beyond four times that.
  static constexpr double kBrownLeak = 0.995;
  static constexpr double kBrownPeak = 23.1;
  std::mt19937 &random_;
  SpokenLesson::Room room_;
  PinkNoise pink_;
  std::uniform_real_distribution<double> unit_{-1.0, 1.0};
  double brown_ = 0;
};

const char *colourName(LessonNoise noise) {
  switch (noise) {
    case LessonNoise::White:
      return "white";
    case LessonNoise::Pink:
      return "pink";
    case LessonNoise::Brown:
      return "brown";
  }
  return "white";
}

// 16-bit mono samples a program writes to its standard output, given `input`
// on its standard input; empty on failure.
std::vector<double> runFilter(const QString &program, const QStringList &arguments,
                              const QByteArray &input = {}) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(-1)) return {};
  if (!input.isEmpty()) process.write(input);
  process.closeWriteChannel();
  if (!WaitForChild(process) || process.exitCode() != 0) return {};
  const QByteArray raw = process.readAllStandardOutput();
  std::vector<double> out(raw.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = qFromLittleEndian<qint16>(reinterpret_cast<const uchar *>(raw.constData()) + 2 * i);
  return out;
}

const QStringList kRawOut = {"-t", "raw",    "-r", QString::number(SpokenLesson::kRate),
                             "-e", "signed", "-b", "16",
                             "-c", "1",      "-"};

// `samples` of noise made by sox's synth or ffmpeg's anoisesrc, scaled to
// peak at 1. sox repeats its noise in repeatable mode, so a seed of its own
// is a place further on in it.
std::vector<double> madeNoise(const SpokenLesson::Room &room, qint64 samples) {
  const double seconds = double(samples) / SpokenLesson::kRate + 0.1;
  std::vector<double> noise;
  if (room.maker == NoiseMaker::Sox) {
    const double skip = room.seed % 97;
    noise = runFilter(QStandardPaths::findExecutable("sox"),
                      QStringList{"-R", "-n"} + kRawOut +
                          QStringList{"synth", QString::number(seconds + skip),
                                      QString(colourName(room.noise)) + "noise", "vol", "0.5",
                                      "trim", QString::number(skip)});
  } else {
    noise = runFilter(QStandardPaths::findExecutable("ffmpeg"),
                      {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                       QString("anoisesrc=d=%1:c=%2:r=%3:a=0.5:seed=%4")
                           .arg(seconds)
                           .arg(colourName(room.noise))
                           .arg(SpokenLesson::kRate)
                           .arg(room.seed),
                       "-f", "s16le", "-ac", "1", "-"});
  }
  if (qint64(noise.size()) < samples) return {};
  noise.resize(samples);
  double peak = 0;
  for (double v : noise) peak = std::max(peak, std::abs(v));
  for (double &v : noise) v /= std::max(peak, 1.0);
  return noise;
}

// The room's noise under a lesson of `samples`, with its tone; empty when
// the noise's maker failed.
std::vector<double> roomSound(const SpokenLesson::Room &room, qint64 samples, unsigned seed) {
  std::vector<double> out(samples);
  const auto peakAt = [&](qint64 sample) -> double {
    if (room.endPeak <= 0) return room.peak;
    const double share = double(sample) / double(std::max<qint64>(samples, 1));
    return room.peak * std::pow(double(room.endPeak) / room.peak, share);
  };
  if (room.maker == NoiseMaker::Own) {
    std::mt19937 random(seed);
    RoomNoise noise(random, room);
    for (qint64 i = 0; i < samples; ++i) out[i] = noise.next(peakAt(i));
  } else if (room.peak > 0) {
    SpokenLesson::Room seeded = room;
    seeded.seed = seed;
    const std::vector<double> noise = madeNoise(seeded, samples);
    if (noise.empty()) return {};
    for (qint64 i = 0; i < samples; ++i) out[i] = noise[i] * peakAt(i);
  }
  if (room.tonePeak > 0)
    for (qint64 i = 0; i < samples; ++i)
      out[i] += room.tonePeak * std::sin(2 * M_PI * room.toneHz * double(i) / SpokenLesson::kRate);
  return out;
}

// Digital silence in the middle of the pause after every `every`-th
// sentence, up to `ms` long, a tenth of a second of the room kept each side.
void muteInPauses(SpokenLesson &lesson, int ms, int every) {
  auto *pcm = reinterpret_cast<qint16 *>(lesson.pcm.data());
  const qint64 side = SpokenLesson::kRate / 10;
  for (qsizetype k = every - 1; k + 1 < lesson.sentences.size(); k += every) {
    const qint64 after = lesson.sentences[k].end, before = lesson.sentences[k + 1].begin;
    const qint64 length =
        std::min(qint64(ms) * SpokenLesson::kRate / 1000, before - after - 2 * side);
    const qint64 from = after + (before - after - length) / 2;
    for (qint64 i = from; i < from + length; ++i) pcm[i] = 0;
  }
}

// A bed of chords that move every one to three seconds, each note an organ's
// few harmonics, gliding from chord to chord, peaking at `peak`.
std::vector<double> chords(qint64 samples, double peak, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lengthMs(1000, 3000), root(0, 11);
  const int kMinor[3] = {0, 3, 7}, kMajor[3] = {0, 4, 7};
  std::vector<double> out(samples);
  double freq[3] = {220, 277, 330}, phase[3][3] = {};
  qint64 next = 0;
  double target[3] = {220, 277, 330};
  for (qint64 i = 0; i < samples; ++i) {
    if (i == next) {
      const int r = root(random);
      const int *shape = (r % 2) ? kMinor : kMajor;
      for (int n = 0; n < 3; ++n) target[n] = 196.0 * std::pow(2.0, (r + shape[n]) / 12.0);
      next += qint64(lengthMs(random)) * SpokenLesson::kRate / 1000;
    }
    double v = 0;
    for (int n = 0; n < 3; ++n) {
      freq[n] += (target[n] - freq[n]) * 0.0005;  // a glide of some 50 ms
      for (int h = 0; h < 3; ++h) {
        phase[n][h] += 2 * M_PI * freq[n] * (h + 1) / SpokenLesson::kRate;
        v += std::sin(phase[n][h]) / (h + 1);
      }
    }
    out[i] = v;
  }
  double top = 0;
  for (double v : out) top = std::max(top, std::abs(v));
  for (double &v : out) v *= peak / std::max(top, 1e-9);
  return out;
}

// Drums struck every 0.3 to 0.6 s, each hit a burst of noise that fades
// within a tenth of a second, in the left and the right channel by turns,
// peaking at `peak`: 16-bit pairs.
QByteArray sideDrums(qint64 samples, int peak, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> gapMs(300, 600);
  std::uniform_real_distribution<double> noise(-1, 1);
  QByteArray out(samples * 4, 0);
  auto *to = reinterpret_cast<qint16 *>(out.data());
  constexpr qint64 kFade = SpokenLesson::kRate / 25, kHit = SpokenLesson::kRate / 5;
  int side = 0;
  for (qint64 at = 0; at < samples; at += gapMs(random) * SpokenLesson::kRate / 1000, side ^= 1)
    for (qint64 i = at; i < std::min(samples, at + kHit); ++i)
      to[2 * i + side] =
          qint16(std::lround(peak * noise(random) * std::exp(-double(i - at) / kFade)));
  return out;
}

// Rumbles of 40 and 63 Hz peaking at `peak`, 0.6 s in every 3 s with a
// fade in and out, digital silence between: a film's effects in its
// low-frequency channel.
std::vector<double> rumbles(qint64 samples, double peak) {
  constexpr qint64 kEvery = 3 * SpokenLesson::kRate, kSounding = SpokenLesson::kRate * 6 / 10;
  constexpr double kFade = SpokenLesson::kRate / 20.0;
  std::vector<double> out(samples);
  for (qint64 i = 0; i < samples; ++i) {
    const qint64 at = i % kEvery;
    if (at >= kSounding) continue;
    const double fade = std::min({1.0, double(at) / kFade, double(kSounding - at) / kFade});
    const double t = double(i) / SpokenLesson::kRate;
    out[i] = peak / 2 * fade * (std::sin(2 * M_PI * 40 * t) + std::sin(2 * M_PI * 63 * t));
  }
  return out;
}

// The six channels of a 5.1 film whose centre is `centre`: the front left
// and right a bed of chords each over a room of their own, the surrounds a
// room each, the low frequencies silent or the room's rumbles; empty when a
// room's noise failed.
QByteArray filmFrames(const QByteArray &centre, const SpokenLesson::Room &room) {
  const qint64 n = centre.size() / 2;
  std::vector<double> others[4];  // front left, front right, surround left, surround right
  for (unsigned k = 0; k < 4; ++k) {
    others[k] = roomSound(room, n, room.seed + 5 + k);
    if (others[k].empty()) return {};
  }
  for (unsigned k = 0; k < 2; ++k) {
    const std::vector<double> bed =
        chords(n, SpokenLesson::PeakOf(room.frontMusicDbfs), room.seed + 9 + k);
    for (qint64 i = 0; i < n; ++i) others[k][i] += bed[i];
  }
  const std::vector<double> low = room.rumbleDbfs < 0
                                      ? rumbles(n, SpokenLesson::PeakOf(room.rumbleDbfs))
                                      : std::vector<double>(size_t(n));
  QByteArray out(n * 12, 0);
  auto *to = reinterpret_cast<qint16 *>(out.data());
  const auto *voice = reinterpret_cast<const qint16 *>(centre.constData());
  const auto sample = [](double v) { return qint16(std::clamp(std::lround(v), -32768L, 32767L)); };
  for (qint64 i = 0; i < n; ++i, to += 6) {
    to[0] = sample(others[0][i]);
    to[1] = sample(others[1][i]);
    to[2] = voice[i];
    to[3] = sample(low[i]);
    to[4] = sample(others[2][i]);
    to[5] = sample(others[3][i]);
  }
  return out;
}

double rms(const std::vector<double> &sound, const QList<SpokenLesson::Span> &spans) {
  double sum = 0, count = 0;
  for (const SpokenLesson::Span &span : spans)
    for (qint64 i = span.begin; i < span.end; ++i) sum += sound[i] * sound[i], ++count;
  return count > 0 ? std::sqrt(sum / count) : 0;
}

// `spoken` ran together three times over at staggered starts, as a crowd's
// voices, `samples` long.
std::vector<double> babble(const QList<SpokenSentence> &spoken, qint64 samples) {
  std::vector<double> out(samples);
  if (spoken.isEmpty()) return out;
  for (int voice = 0; voice < 3; ++voice) {
    qint64 at = 0;
    for (qsizetype k = voice * 7; at < samples; ++k) {
      const QList<qint16> &sound = spoken[k % spoken.size()].sound;
      for (qsizetype i = 0; i < sound.size() && at < samples; ++i) out[at++] += sound[i];
      at += SpokenLesson::kRate / 20;
    }
  }
  return out;
}

QList<SpokenSentence> recordings(const QString &voice, int count, bool telephone, QString *error);

// A recorded prompt is cut where its samples pass -40 dBFS, but its soft
// first and last sounds (a breath's "h" as a word begins, a fading vowel)
// are heard before and after that over its own hiss: where a sentence keeps
// its recording's lead and tail, each of its edges moves over the 5 ms
// windows beside it that stand 6 dB over the pause beside it (the middle
// window of the 300 ms of the pause next to the edge), never into another
// sentence.
void widenToTheHeardSound(const QByteArray &pcm, QList<SpokenLesson::Span> &sentences) {
  const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
  const qint64 n = pcm.size() / 2, window = SpokenLesson::kRate / 200;
  const auto power = [&](qint64 from) {
    double sum = 0;
    for (qint64 i = std::max<qint64>(0, from); i < std::min(n, from + window); ++i)
      sum += double(samples[i]) * samples[i];
    return sum / double(window);
  };
  const auto pauseLevel = [&](qint64 from) {
    std::vector<double> windows;
    for (qint64 at = from; at < from + SpokenLesson::kRate * 3 / 10; at += window)
      windows.push_back(power(at));
    std::nth_element(windows.begin(), windows.begin() + qsizetype(windows.size() / 2),
                     windows.end());
    return windows[windows.size() / 2];
  };
  constexpr double kHeard = 4;  // 6 dB in power
  for (qsizetype k = 0; k < sentences.size(); ++k) {
    SpokenLesson::Span &span = sentences[k];
    const qint64 floor = k > 0 ? sentences[k - 1].end : 0;
    const qint64 roof = k + 1 < sentences.size() ? sentences[k + 1].begin : n;
    const double before = kHeard * pauseLevel(span.begin - SpokenLesson::kRate * 3 / 10);
    while (span.begin - window >= floor && power(span.begin - window) > before)
      span.begin -= window;
    const double after = kHeard * pauseLevel(span.end);
    while (span.end + window <= roof && power(span.end) > after) span.end += window;
  }
}

// The sentences `rounds` times over, each after a pause, all on the room's
// noise: laid out first, the rest of the room added over the whole lesson
// after.
SpokenLesson join(const QList<SpokenSentence> &spoken, int rounds, SpokenLesson::Edges edges,
                  const SpokenLesson::Room &room, QString *error = nullptr) {
  SpokenLesson lesson;
  std::mt19937 draws(11);
  std::uniform_int_distribution<int> pauseMs(room.shortestPauseMs, room.longestPauseMs);
  const bool asSpoken = edges == SpokenLesson::Edges::AsSpoken;
  const auto samplesOf = [](qint64 ms) { return ms * SpokenLesson::kRate / 1000; };
  std::vector<double> clean(samplesOf(700));
  const auto addSilence = [&](qint64 samples) { clean.resize(clean.size() + samples); };
  double gain = 1;
  const auto add = [&](const QList<qint16> &sound) {
    for (qint16 v : sound) clean.push_back(gain * v);
  };
  qint64 middle = 0;  // in the pause where the later room begins
  int count = 0;
  for (int round = 0; round < rounds; ++round) {
    for (const SpokenSentence &sentence : spoken) {
      ++count;
      if (room.voiceDbfs < 0) {
        const bool quiet = room.quietEvery > 0 && count % room.quietEvery == 0;
        int top = 1;
        for (qint16 v : sentence.sound) top = std::max(top, std::abs(int(v)));
        gain = SpokenLesson::PeakOf(quiet ? room.quietDbfs : room.voiceDbfs) / double(top);
      }
      if (asSpoken) sentence.lead.isEmpty() ? addSilence(sentence.before) : add(sentence.lead);
      const qint64 begin = qint64(clean.size());
      add(sentence.sound);
      lesson.sentences.append({begin, qint64(clean.size())});
      if (asSpoken) sentence.tail.isEmpty() ? addSilence(sentence.after) : add(sentence.tail);
      const qint64 pause = samplesOf(pauseMs(draws));
      if (count == qint64(room.laterFrom * double(rounds * spoken.size())))
        middle = qint64(clean.size()) + pause / 2;
      addSilence(pause);
    }
  }
  const qint64 n = qint64(clean.size());
  if (room.reverberance > 0) {
    QByteArray raw(n * 2, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
      qToLittleEndian(qint16(std::clamp(std::lround(clean[i]), -32768L, 32767L)),
                      reinterpret_cast<uchar *>(raw.data()) + 2 * i);
    std::vector<double> wet =
        runFilter(QStandardPaths::findExecutable("sox"),
                  QStringList{"-R", "-t", "raw", "-r", QString::number(SpokenLesson::kRate), "-e",
                              "signed", "-b", "16", "-c", "1", "-"} +
                      kRawOut +
                      QStringList{"reverb", QString::number(room.reverberance), "50",
                                  QString::number(room.roomScale), "100", "10"},
                  raw);
    if (qint64(wet.size()) < n) {
      if (error) *error = QStringLiteral("sox could not add the room's reverberation");
      return {};
    }
    wet.resize(n);
    clean = wet;
  }
  std::vector<double> room1 = roomSound(room, n, room.seed);
  std::vector<double> other;
  if (room.voiceChannel != 0) other = roomSound(room, n, room.seed + 1);
  if (room.laterRoom) {
    const std::vector<double> room2 = roomSound(*room.laterRoom, n, room.seed + 2);
    if (room2.empty()) room1.clear();
    for (qint64 i = middle; i < n && !room1.empty(); ++i) room1[i] = room2[i];
  }
  if (room1.empty() || (room.voiceChannel != 0 && other.empty())) {
    if (error) *error = QStringLiteral("sox or ffmpeg could not make the room's noise");
    return {};
  }
  if (room.musicDbfs < 0) {
    const std::vector<double> bed = chords(n, SpokenLesson::PeakOf(room.musicDbfs), room.seed);
    for (qint64 i = 0; i < n; ++i) room1[i] += bed[i];
  }
  if (room.babbleDb > 0) {
    const QString crowd =
        QString(room.voice) == "ru_RU_f_IvrvoiceRU" ? "it_IT_m_Carlo" : "ru_RU_f_IvrvoiceRU";
    std::vector<double> talk = babble(recordings(crowd, 60, false, error), n);
    const double scale = rms(clean, lesson.sentences) * std::pow(10.0, -room.babbleDb / 20) /
                         std::max(rms(talk, {{0, n}}), 1e-9);
    for (qint64 i = 0; i < n; ++i) room1[i] += talk[i] * scale;
  }
  const auto store = [&](const std::vector<double> &voice, const std::vector<double> &noise) {
    QByteArray pcm(n * 2, Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(pcm.data());
    for (qint64 i = 0; i < n; ++i)
      out[i] = qint16(
          std::clamp(std::lround((voice.empty() ? 0 : voice[i]) + noise[i]), -32768L, 32767L));
    return pcm;
  };
  lesson.pcm = store(clean, room1);
  if (asSpoken && room.voiceChannel == 0) widenToTheHeardSound(lesson.pcm, lesson.sentences);
  if (room.muteMs > 0) muteInPauses(lesson, room.muteMs, std::max(1, room.muteEvery));
  if (room.voiceChannel != 0) {
    if (room.otherChannelMusicDbfs < 0) {
      const std::vector<double> bed =
          chords(n, SpokenLesson::PeakOf(room.otherChannelMusicDbfs), room.seed + 3);
      for (qint64 i = 0; i < n; ++i) other[i] += bed[i];
    }
    std::vector<double> voice(n);
    for (qint64 i = 0; i < n; ++i) voice[i] = room.otherChannelVoice * clean[i];
    lesson.otherChannel = store(voice, other);
  }
  lesson.voiceChannel = room.voiceChannel;
  if (room.sideDrumsDbfs < 0)
    lesson.sides = sideDrums(n, SpokenLesson::PeakOf(room.sideDrumsDbfs), room.seed + 4);
  if (room.frontMusicDbfs < 0) {
    lesson.film = filmFrames(lesson.pcm, room);
    if (lesson.film.isEmpty()) {
      if (error) *error = QStringLiteral("sox or ffmpeg could not make the room's noise");
      return {};
    }
  }
  return lesson;
}

QList<SpokenSentence> recordings(const QString &voice, int count, bool telephone, QString *error) {
  const QString sox = QStandardPaths::findExecutable("sox");
  static QHash<QString, QStringList> usableOf;
  if (!usableOf.contains(voice)) usableOf[voice] = usableRecordings(voice);
  const QStringList &usable = usableOf[voice];
  if (sox.isEmpty() || usable.isEmpty()) {
    if (error) *error = QStringLiteral("sox and the prompts of %1 are needed").arg(voice);
    return {};
  }
  // The same prompts in the same order for every lesson of a voice and count.
  static QHash<QString, QList<SpokenSentence>> made;
  QList<SpokenSentence> &chosen = made[QString("%1 %2 %3").arg(voice).arg(count).arg(telephone)];
  if (chosen.isEmpty()) {
    QStringList paths = usable;
    std::shuffle(paths.begin(), paths.end(), std::mt19937(5));
    paths.resize(std::min<qsizetype>(count, paths.size()));
    chosen = resampleRecordings(sox, paths, telephone);
  }
  if (chosen.isEmpty() && error) *error = QStringLiteral("no recorded prompt could be read");
  return chosen;
}

}  // namespace

int SpokenLesson::PeakOf(double dbfs) {
  return int(std::lround(32768 * std::pow(10.0, dbfs / 20)));
}

SpokenLesson SpokenLesson::make(int rounds, QString *error, Edges edges, const Room &room) {
  static QList<SpokenSentence> spoken;
  if (spoken.isEmpty()) {
    const QString espeak = QStandardPaths::findExecutable("espeak-ng");
    if (espeak.isEmpty()) {
      if (error) *error = QStringLiteral("espeak-ng is not installed");
      return {};
    }
    QList<QStringList> runs;
    for (const char *text : kTexts)
      runs.append({"-v", "en-us", "-s", "150", "--stdout", QString::fromUtf8(text)});
    const QList<QByteArray> wavs = runEach(espeak, runs);
    QList<SpokenSentence> made;
    for (int k = 0; k < kSentences; ++k) {
      made.append(speak(kTexts[k], wavs[k], error));
      if (made.last().sound.isEmpty()) return {};
    }
    spoken = made;
  }
  return join(spoken, rounds, edges, room, error);
}

SpokenLesson SpokenLesson::fromRecordings(int count, const Room &room, QString *error, Edges edges,
                                          int rounds) {
  const QList<SpokenSentence> chosen =
      recordings(*room.voice ? room.voice : kEnglishVoice, count, room.telephoneVoice, error);
  if (chosen.isEmpty()) return {};
  return join(chosen, rounds, edges, room, error);
}

bool SpokenLesson::saveWav(const QString &path, int channels) const {
  QByteArray data;
  if (voiceChannel != 0 || !sides.isEmpty()) channels = 2;
  if (!film.isEmpty()) {
    channels = 6;
    data = film;
  } else if (channels == 1) {
    data = pcm;
  } else {
    // Each sample into every channel, or the voice into its own; the sides
    // over them.
    data.resize(pcm.size() * channels);
    const auto *from = reinterpret_cast<const qint16 *>(pcm.constData());
    const auto *other = reinterpret_cast<const qint16 *>(otherChannel.constData());
    const auto *side =
        sides.isEmpty() ? nullptr : reinterpret_cast<const qint16 *>(sides.constData());
    auto *to = reinterpret_cast<qint16 *>(data.data());
    for (qint64 i = 0; i < samples(); ++i)
      for (int c = 0; c < channels; ++c) {
        const int sample = voiceChannel == 0 || voiceChannel == c + 1 ? from[i] : other[i];
        *to++ = qint16(std::clamp(sample + (side ? side[2 * i + c] : 0), -32768, 32767));
      }
  }
  QByteArray header("RIFF----WAVEfmt ");
  const auto le32 = [&](quint32 v) {
    uchar b[4];
    qToLittleEndian(v, b);
    header.append(reinterpret_cast<const char *>(b), 4);
  };
  const auto le16 = [&](quint16 v) {
    uchar b[2];
    qToLittleEndian(v, b);
    header.append(reinterpret_cast<const char *>(b), 2);
  };
  le32(16);
  le16(1);
  le16(quint16(channels));
  le32(kRate);
  le32(kRate * 2 * channels);
  le16(quint16(2 * channels));
  le16(16);
  header.append("data");
  le32(quint32(data.size()));
  qToLittleEndian(quint32(header.size() - 8 + data.size()),
                  reinterpret_cast<uchar *>(header.data() + 4));
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(header) == header.size() &&
         file.write(data) == data.size();
}

bool SpokenLesson::resampleWav(const QString &from, const QString &to, int rate) {
  QProcess sox;
  sox.start(QStandardPaths::findExecutable("sox"), {"-R", from, "-r", QString::number(rate), to});
  return WaitForChild(sox) && sox.exitStatus() == QProcess::NormalExit && sox.exitCode() == 0;
}

bool SpokenLesson::encodeFilm(const QString &from, const QString &to) {
  QProcess ffmpeg;
  ffmpeg.start(QStandardPaths::findExecutable("ffmpeg"),
               {"-hide_banner", "-loglevel", "error", "-y", "-i", from, "-af",
                "channelmap=channel_layout=5.1(side)", "-c:a", "ac3", "-b:a", "448k", to});
  return WaitForChild(ffmpeg) && ffmpeg.exitStatus() == QProcess::NormalExit &&
         ffmpeg.exitCode() == 0;
}

double SpokenLesson::unheardShare(const QList<std::pair<double, double>> &foundMs) const {
  const auto ms = [](qint64 sample) { return double(sample) * 1000.0 / kRate; };
  double spoken = 0, unheard = 0;
  qsizetype next = 0;  // the found sentences are in time order
  for (const Span &span : sentences) {
    const double begin = ms(span.begin), end = ms(span.end);
    spoken += end - begin;
    while (next < foundMs.size() && foundMs[next].second <= begin) ++next;
    double heard = 0;
    for (qsizetype k = next; k < foundMs.size() && foundMs[k].first < end; ++k)
      heard += std::min(end, foundMs[k].second) - std::max(begin, foundMs[k].first);
    unheard += end - begin - heard;
  }
  return spoken > 0 ? unheard / spoken : 0;
}

QList<std::pair<double, double>> SpokenLesson::silencedetect(const QString &wav,
                                                             const QString &filter, double totalMs,
                                                             QString *error) {
  const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
  if (ffmpeg.isEmpty()) {
    if (error) *error = QStringLiteral("ffmpeg is not installed");
    return {};
  }
  QProcess process;
  process.start(ffmpeg, {"-hide_banner", "-nostats", "-i", wav, "-af", filter, "-f", "null", "-"});
  if (!WaitForChild(process) || process.exitCode() != 0) {
    if (error) *error = QStringLiteral("ffmpeg failed on ") + wav;
    return {};
  }
  // Sentences lie between one silence's end and the next one's start.
  static const QRegularExpression mark(R"(silence_(start|end): (-?[\d.]+))");
  QList<std::pair<double, double>> found;
  double begin = 0;
  const QString log = QString::fromUtf8(process.readAllStandardError());
  for (auto it = mark.globalMatch(log); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const double ms = m.captured(2).toDouble() * 1000.0;
    if (m.captured(1) == "start") {
      if (ms > begin) found.append({begin, ms});
    } else {
      begin = ms;
    }
  }
  if (begin < totalMs) found.append({begin, totalMs});
  return found;
}

SpokenLesson::Score SpokenLesson::score(const QList<std::pair<double, double>> &foundMs) const {
  const auto ms = [](qint64 sample) { return double(sample) * 1000.0 / kRate; };
  const auto overlap = [](double a0, double a1, double b0, double b1) {
    return std::min(a1, b1) > std::max(a0, b0);
  };
  Score result;
  result.unheardShare = unheardShare(foundMs);
  std::vector<double> errors, startErrors, endsEarly;
  for (qsizetype k = 0; k < sentences.size(); ++k) {
    const Span &spoken = sentences[k];
    const double begin = ms(spoken.begin), end = ms(spoken.end);
    const bool clear =
        (k == 0 || begin - ms(sentences[k - 1].end) >= kClearPauseMs) &&
        (k + 1 == sentences.size() || ms(sentences[k + 1].begin) - end >= kClearPauseMs);
    result.clear += clear;
    int hits = 0;
    std::pair<double, double> hit;
    for (const auto &found : foundMs) {
      if (!overlap(begin, end, found.first, found.second)) continue;
      ++hits;
      hit = found;
    }
    if (hits != 1) continue;
    // The one found must not reach into another spoken sentence either.
    const bool alone = std::none_of(sentences.begin(), sentences.end(), [&](const Span &other) {
      return &other != &spoken && overlap(ms(other.begin), ms(other.end), hit.first, hit.second);
    });
    if (!alone) continue;
    ++result.oneToOne;
    result.clearOneToOne += clear;
    startErrors.push_back(std::abs(hit.first - begin));
    endsEarly.push_back(end - hit.second);
    errors.push_back(startErrors.back());
    errors.push_back(std::abs(endsEarly.back()));
  }
  if (errors.empty()) return result;
  const auto at = [](std::vector<double> &values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size())))];
  };
  result.p50Ms = at(errors, 0.5);
  result.p95Ms = at(errors, 0.95);
  result.maxMs = errors.back();
  result.startP95Ms = at(startErrors, 0.95);
  result.endEarlyP50Ms = at(endsEarly, 0.5);
  result.endEarlyP95Ms = at(endsEarly, 0.95);
  return result;
}
