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

// The prompts a telephony package ships, spoken by one human voice at 8 kHz
// (16-bit mono WAV files).
const char *const kRecordings = "/usr/share/asterisk/sounds/en_US_f_Allison";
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

// The prompts whose sound (above kLoud) lasts 0.3 to 4 s, in file-name order.
QStringList usableRecordings() {
  QDirIterator files(kRecordings, {"*.wav"}, QDir::Files, QDirIterator::Subdirectories);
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
// rumble, falling 6 dB an octave), at a peak that may move over the lesson,
// and its tone.
class RoomNoise {
 public:
  RoomNoise(std::mt19937 &random, const SpokenLesson::Room &room, qint64 samples)
      : random_(random),
        room_(room),
        samples_(std::max<qint64>(samples, 1)),
        pink_(random, kUnit) {}

  int at(qint64 sample) {
    const double peak = peakAt(sample);
    double value = 0;
    switch (room_.noise) {
      case SpokenLesson::Noise::White:
        value = peak * unit_(random_);
        break;
      case SpokenLesson::Noise::Pink:
        value = peak * pink_.next() / kUnit;
        break;
      case SpokenLesson::Noise::Brown:
        brown_ = kBrownLeak * brown_ + unit_(random_);
        value = std::clamp(peak * brown_ / kBrownPeak, -peak, peak);
        break;
    }
    if (room_.tonePeak > 0)
      value +=
          room_.tonePeak * std::sin(2 * M_PI * room_.toneHz * double(sample) / SpokenLesson::kRate);
    return int(std::lround(value));
  }

 private:
  double peakAt(qint64 sample) const {
    if (room_.endPeak <= 0) return room_.peak;
    const double share = double(sample) / double(samples_);
    return room_.peak * std::pow(double(room_.endPeak) / room_.peak, share);
  }

  static constexpr int kUnit = 10000;
  // A leaky sum of white noise (its corner near 35 Hz at 44.1 kHz); it
  // swings about 5.8 around zero, and rarely beyond four times that.
  static constexpr double kBrownLeak = 0.995;
  static constexpr double kBrownPeak = 23.1;
  std::mt19937 &random_;
  SpokenLesson::Room room_;
  qint64 samples_;
  PinkNoise pink_;
  std::uniform_real_distribution<double> unit_{-1.0, 1.0};
  double brown_ = 0;
};

// The sentences `rounds` times over, each after a pause, all on the room's
// noise: laid out first, the noise added over the whole lesson after.
SpokenLesson join(const QList<SpokenSentence> &spoken, int rounds, SpokenLesson::Edges edges,
                  const SpokenLesson::Room &room) {
  SpokenLesson lesson;
  std::mt19937 draws(11);
  std::uniform_int_distribution<int> pauseMs(room.shortestPauseMs, room.longestPauseMs);
  const bool asSpoken = edges == SpokenLesson::Edges::AsSpoken;
  const auto samplesOf = [](qint64 ms) { return ms * SpokenLesson::kRate / 1000; };
  std::vector<qint16> clean(samplesOf(700));
  const auto addSilence = [&](qint64 samples) { clean.resize(clean.size() + samples); };
  const auto add = [&](const QList<qint16> &sound) {
    clean.insert(clean.end(), sound.begin(), sound.end());
  };
  for (int round = 0; round < rounds; ++round) {
    for (const SpokenSentence &sentence : spoken) {
      if (asSpoken) sentence.lead.isEmpty() ? addSilence(sentence.before) : add(sentence.lead);
      const qint64 begin = qint64(clean.size());
      add(sentence.sound);
      lesson.sentences.append({begin, qint64(clean.size())});
      if (asSpoken) sentence.tail.isEmpty() ? addSilence(sentence.after) : add(sentence.tail);
      addSilence(samplesOf(pauseMs(draws)));
    }
  }
  std::mt19937 random(12);
  RoomNoise noise(random, room, qint64(clean.size()));
  lesson.pcm.resize(qsizetype(clean.size()) * 2);
  auto *out = reinterpret_cast<qint16 *>(lesson.pcm.data());
  for (qint64 i = 0; i < qint64(clean.size()); ++i)
    out[i] = qint16(std::clamp(clean[i] + noise.at(i), -32768, 32767));
  return lesson;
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
  return join(spoken, rounds, edges, room);
}

SpokenLesson SpokenLesson::fromRecordings(int count, const Room &room, QString *error, Edges edges,
                                          int rounds) {
  const QString sox = QStandardPaths::findExecutable("sox");
  static const QStringList usable = usableRecordings();
  if (sox.isEmpty() || usable.isEmpty()) {
    if (error) *error = QStringLiteral("sox and asterisk-core-sounds-en-wav are needed");
    return {};
  }
  // The same prompts in the same order for every lesson of a count.
  static QHash<std::pair<int, bool>, QList<SpokenSentence>> made;
  QList<SpokenSentence> &chosen = made[{count, room.telephoneVoice}];
  if (chosen.isEmpty()) {
    QStringList paths = usable;
    std::shuffle(paths.begin(), paths.end(), std::mt19937(5));
    paths.resize(std::min<qsizetype>(count, paths.size()));
    chosen = resampleRecordings(sox, paths, room.telephoneVoice);
  }
  if (chosen.isEmpty()) {
    if (error) *error = QStringLiteral("no recorded prompt could be read");
    return {};
  }
  return join(chosen, rounds, edges, room);
}

bool SpokenLesson::saveWav(const QString &path, int channels) const {
  QByteArray data;
  if (channels == 1) {
    data = pcm;
  } else {
    // Each sample into every channel.
    data.resize(pcm.size() * channels);
    const auto *from = reinterpret_cast<const qint16 *>(pcm.constData());
    auto *to = reinterpret_cast<qint16 *>(data.data());
    for (qint64 i = 0; i < samples(); ++i)
      for (int c = 0; c < channels; ++c) *to++ = from[i];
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
