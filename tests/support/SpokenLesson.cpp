#include "support/SpokenLesson.h"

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

}  // namespace

SpokenLesson SpokenLesson::make(int rounds, QString *error, Edges edges) {
  static QList<SpokenSentence> spoken;
  SpokenLesson lesson;
  if (spoken.isEmpty()) {
    const QString espeak = QStandardPaths::findExecutable("espeak-ng");
    if (espeak.isEmpty()) {
      if (error) *error = QStringLiteral("espeak-ng is not installed");
      return lesson;
    }
    QList<SpokenSentence> made;
    for (const char *text : kTexts) {
      made.append(speak(espeak, text, error));
      if (made.last().sound.isEmpty()) return lesson;
    }
    spoken = made;
  }
  std::mt19937 random(11);
  std::uniform_int_distribution<int> noise(-kNoisePeak, kNoisePeak);
  std::uniform_int_distribution<int> pauseMs(450, 2000);
  QList<qint16> pcm;
  const auto addNoise = [&](qint64 samples) {
    for (qint64 i = 0; i < samples; ++i) pcm.append(qint16(noise(random)));
  };
  const bool asSpoken = edges == Edges::AsSpoken;
  addNoise(qint64(700) * kRate / 1000);
  for (int round = 0; round < rounds; ++round) {
    for (const SpokenSentence &sentence : spoken) {
      if (asSpoken) addNoise(sentence.before);
      // The sentence lies on the room's noise too.
      lesson.sentences.append({pcm.size(), pcm.size() + sentence.sound.size()});
      for (qint16 s : sentence.sound)
        pcm.append(qint16(std::clamp(s + noise(random), -32768, 32767)));
      if (asSpoken) addNoise(sentence.after);
      addNoise(qint64(pauseMs(random)) * kRate / 1000);
    }
  }
  lesson.pcm = QByteArray(reinterpret_cast<const char *>(pcm.constData()), pcm.size() * 2);
  return lesson;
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
  for (const Span &spoken : sentences) {
    const double begin = ms(spoken.begin), end = ms(spoken.end);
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
