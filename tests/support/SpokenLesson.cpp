#include "support/SpokenLesson.h"

#include "support/PinkNoise.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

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
constexpr int kNoisePeak = 65;  // -54 dBFS
constexpr int kLoud = 328;      // -40 dBFS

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

SpokenSentence speak(const QString &espeak, const char *text, QString *error) {
  QProcess process;
  process.start(espeak, {"-v", "en-us", "-s", "150", "--stdout", QString::fromUtf8(text)});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    if (error) *error = QStringLiteral("espeak-ng failed on: ") + text;
    return {};
  }
  const QByteArray wav = process.readAllStandardOutput();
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

// The prompts a telephony package ships, spoken by one human voice at 8 kHz.
const char *const kRecordings = "/usr/share/asterisk/sounds/en_US_f_Allison";

// Each recorded prompt whose sound (above kLoud) lasts 0.3 to 4 s, made
// 44.1 kHz by sox (its dither repeatable), in file-name order.
QList<SpokenSentence> loadRecordings(QString *error) {
  const QString sox = QStandardPaths::findExecutable("sox");
  QDirIterator files(kRecordings, {"*.wav"}, QDir::Files, QDirIterator::Subdirectories);
  QStringList paths;
  while (files.hasNext()) paths << files.next();
  paths.sort();
  if (sox.isEmpty() || paths.isEmpty()) {
    if (error) *error = QStringLiteral("sox and asterisk-core-sounds-en-wav are needed");
    return {};
  }
  QList<SpokenSentence> recorded;
  for (const QString &path : std::as_const(paths)) {
    if (path.contains("/silence/")) continue;
    QProcess process;
    process.start(sox, {"-R", path, "-t", "raw", "-r", QString::number(SpokenLesson::kRate), "-e",
                        "signed", "-b", "16", "-c", "1", "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) continue;
    const QByteArray raw = process.readAllStandardOutput();
    const auto *at = reinterpret_cast<const uchar *>(raw.constData());
    const qsizetype count = raw.size() / 2;
    qsizetype first = 0, last = count - 1;
    while (first < count && std::abs(qFromLittleEndian<qint16>(at + 2 * first)) < kLoud) ++first;
    while (last > first && std::abs(qFromLittleEndian<qint16>(at + 2 * last)) < kLoud) --last;
    const qsizetype length = last - first + 1;
    if (length < SpokenLesson::kRate * 3 / 10 || length > SpokenLesson::kRate * 4) continue;
    SpokenSentence sentence;
    for (qsizetype i = 0; i < count; ++i) {
      QList<qint16> &part = i < first ? sentence.lead : i > last ? sentence.tail : sentence.sound;
      part.append(qFromLittleEndian<qint16>(at + 2 * i));
    }
    recorded.append(sentence);
  }
  if (recorded.isEmpty() && error) *error = QStringLiteral("no recorded prompt could be read");
  return recorded;
}

// A quiet room's noise peaking near -54 dBFS: white (even over all
// frequencies) or pink.
class RoomNoise {
 public:
  RoomNoise(std::mt19937 &random, SpokenLesson::Noise kind)
      : random_(random), kind_(kind), pink_(random, kNoisePeak) {}
  int next() { return kind_ == SpokenLesson::Noise::White ? white_(random_) : pink_.next(); }

 private:
  std::mt19937 &random_;
  SpokenLesson::Noise kind_;
  std::uniform_int_distribution<int> white_{-kNoisePeak, kNoisePeak};
  PinkNoise pink_;
};

// The sentences `rounds` times over, each after a pause of 0.45 to 2 s, all on the room's noise.
SpokenLesson join(const QList<SpokenSentence> &spoken, int rounds, SpokenLesson::Edges edges,
                  SpokenLesson::Noise kind) {
  SpokenLesson lesson;
  std::mt19937 random(11);
  RoomNoise noise(random, kind);
  std::uniform_int_distribution<int> pauseMs(450, 2000);
  QList<qint16> pcm;
  const auto addNoise = [&](qint64 samples) {
    for (qint64 i = 0; i < samples; ++i) pcm.append(qint16(noise.next()));
  };
  // The sound lies on the room's noise too.
  const auto addOnNoise = [&](const QList<qint16> &sound) {
    for (qint16 s : sound) pcm.append(qint16(std::clamp(s + noise.next(), -32768, 32767)));
  };
  const bool asSpoken = edges == SpokenLesson::Edges::AsSpoken;
  addNoise(qint64(700) * SpokenLesson::kRate / 1000);
  for (int round = 0; round < rounds; ++round) {
    for (const SpokenSentence &sentence : spoken) {
      if (asSpoken) sentence.lead.isEmpty() ? addNoise(sentence.before) : addOnNoise(sentence.lead);
      lesson.sentences.append({pcm.size(), pcm.size() + sentence.sound.size()});
      addOnNoise(sentence.sound);
      if (asSpoken) sentence.tail.isEmpty() ? addNoise(sentence.after) : addOnNoise(sentence.tail);
      addNoise(qint64(pauseMs(random)) * SpokenLesson::kRate / 1000);
    }
  }
  lesson.pcm = QByteArray(reinterpret_cast<const char *>(pcm.constData()), pcm.size() * 2);
  return lesson;
}

}  // namespace

SpokenLesson SpokenLesson::make(int rounds, QString *error, Edges edges, Noise noise) {
  static QList<SpokenSentence> spoken;
  if (spoken.isEmpty()) {
    const QString espeak = QStandardPaths::findExecutable("espeak-ng");
    if (espeak.isEmpty()) {
      if (error) *error = QStringLiteral("espeak-ng is not installed");
      return {};
    }
    QList<SpokenSentence> made;
    for (const char *text : kTexts) {
      made.append(speak(espeak, text, error));
      if (made.last().sound.isEmpty()) return {};
    }
    spoken = made;
  }
  return join(spoken, rounds, edges, noise);
}

SpokenLesson SpokenLesson::fromRecordings(int count, Noise noise, QString *error, Edges edges) {
  static QList<SpokenSentence> recorded;
  if (recorded.isEmpty()) recorded = loadRecordings(error);
  if (recorded.isEmpty()) return {};
  QList<SpokenSentence> chosen = recorded;
  std::shuffle(chosen.begin(), chosen.end(), std::mt19937(5));
  chosen.resize(std::min<qsizetype>(count, chosen.size()));
  return join(chosen, 1, edges, noise);
}

bool SpokenLesson::saveWav(const QString &path) const {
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
  le16(1);
  le32(kRate);
  le32(kRate * 2);
  le16(2);
  le16(16);
  header.append("data");
  le32(quint32(pcm.size()));
  qToLittleEndian(quint32(header.size() - 8 + pcm.size()),
                  reinterpret_cast<uchar *>(header.data() + 4));
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(header) == header.size() &&
         file.write(pcm) == pcm.size();
}

SpokenLesson::Score SpokenLesson::score(const QList<std::pair<double, double>> &foundMs) const {
  const auto ms = [](qint64 sample) { return double(sample) * 1000.0 / kRate; };
  const auto overlap = [](double a0, double a1, double b0, double b1) {
    return std::min(a1, b1) > std::max(a0, b0);
  };
  Score result;
  std::vector<double> errors;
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
    errors.push_back(std::abs(hit.first - begin));
    errors.push_back(std::abs(hit.second - end));
  }
  if (errors.empty()) return result;
  std::sort(errors.begin(), errors.end());
  const auto at = [&](double share) {
    return errors[std::min(errors.size() - 1, size_t(share * double(errors.size())))];
  };
  result.p50Ms = at(0.5);
  result.p95Ms = at(0.95);
  result.maxMs = errors.back();
  return result;
}
