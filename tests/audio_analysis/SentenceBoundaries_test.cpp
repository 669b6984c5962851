// Sentence boundaries found on generated sound: steady tone bursts with sharp
// edges, 2.5 to 10 s long, between pauses of noise peaking below -45 dBFS,
// across the zero line or above it.
#include "audio_analysis/wave/SentenceTimeline.h"
#include "audio_analysis/wave/twaveHandle.h"
#include "support/ToneBursts.h"

#include "VolumeScan.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Format {
  const char *name;
  int rate;
  int channels;
  int bits;
};

const Format kFormats[] = {
    {"44.1 kHz mono 16-bit", 44100, 1, 16},
    {"48 kHz stereo 16-bit", 48000, 2, 16},
    {"44.1 kHz stereo 8-bit", 44100, 2, 8},
};

const QList<double> kBursts = {3.0, 7.5, 2.5, 10.0, 4.2};
const QList<double> kPauses = {0.5, 2.0, 1.2, 0.8};

struct Noise {
  const char *name;
  PauseNoise kind;
};
const Noise kNoises[] = {{"noise across zero", PauseNoise::AcrossZero},
                         {"noise above zero", PauseNoise::AboveZero}};

// The analysis as the generator runs it: one 1024-sample frame at a time.
void analyse(twaveHandle &h, const ToneBursts &sound) {
  ASSERT_TRUE(h.SetFormat(sound.channels, sound.rate, sound.duration100ns(), sound.blockAlign(),
                          sound.bits));
  ScanVolume(h, sound.pcm, twaveHandle::kFrameSize * sound.blockAlign());
}

struct Entry {
  qint64 beginMs;
  qint64 endMs;
};

QList<Entry> entries(const QStringList &srt) {
  static const QRegularExpression line(
      R"((\d+):(\d\d):(\d\d),(\d\d\d) --> (\d+):(\d\d):(\d\d),(\d\d\d))");
  QList<Entry> out;
  for (const QString &text : srt) {
    const QRegularExpressionMatch m = line.match(text);
    if (!m.hasMatch()) continue;
    const auto ms = [&](int first) {
      return ((m.captured(first).toLongLong() * 60 + m.captured(first + 1).toLongLong()) * 60 +
              m.captured(first + 2).toLongLong()) *
                 1000 +
             m.captured(first + 3).toLongLong();
    };
    out.append({ms(1), ms(5)});
  }
  return out;
}

}  // namespace

TEST(SentenceBoundaries, EnergyCutterEntriesHugTheBursts) {
  for (const Format &format : kFormats) {
    for (const Noise &noise : kNoises) {
      SCOPED_TRACE(std::string(format.name) + ", " + noise.name);
      const ToneBursts sound =
          MakeToneBursts(format.rate, format.channels, format.bits, kBursts, kPauses, noise.kind);
      twaveHandle h;
      analyse(h, sound);
      h.DetectSentences();
      const QList<Entry> srt = entries(BuildSrtTimeline(h, false, 0, ""));
      ASSERT_EQ(srt.size(), sound.bursts.size());
      const qint64 twoFrames = 2 * 1024 * 1000 / format.rate + 1;  // 1 ms for rounding
      for (qsizetype k = 0; k < srt.size(); ++k) {
        SCOPED_TRACE(k);
        const qint64 startMs = sound.bursts[k].begin * 1000 / format.rate;
        const qint64 endMs = sound.bursts[k].end * 1000 / format.rate;
        EXPECT_GE(startMs - srt[k].beginMs, 0);
        EXPECT_LE(startMs - srt[k].beginMs, twoFrames);
        if (k + 1 < srt.size()) {
          EXPECT_GE(srt[k].endMs - endMs, -1);
          EXPECT_LE(srt[k].endMs - endMs, twoFrames);
        } else {
          EXPECT_EQ(srt[k].endMs, h.FrameToMs(h.FrameCount));
        }
      }
    }
  }
}

namespace {

// Pauses of each gap, failing on a pause that lies in no gap and is no edge
// pause (at frame 0 or reaching the last frame).
QList<int> pausesPerGap(const twaveHandle &h, const ToneBursts &sound) {
  QList<int> perGap(sound.bursts.size() - 1, 0);
  for (const PauseRecord &p : h.Pauses) {
    SCOPED_TRACE(QString("pause %1..%2").arg(p.First).arg(p.Last).toStdString());
    if (p.First == 0 || p.Last == h.FrameCount - 1) continue;
    int gaps = 0;
    for (qsizetype k = 0; k + 1 < sound.bursts.size(); ++k) {
      // The frames holding noise only, give or take the frame of each edge.
      const qint64 gapFirst = sound.bursts[k].end / 1024;
      const qint64 gapLast = sound.bursts[k + 1].begin / 1024;
      if (p.First >= gapFirst - 1 && p.Last <= gapLast + 1) {
        ++perGap[k];
        ++gaps;
      }
    }
    EXPECT_EQ(gaps, 1);
  }
  return perGap;
}

QList<int> pauseCut(const Format &format, PauseNoise noise) {
  const ToneBursts sound =
      MakeToneBursts(format.rate, format.channels, format.bits, kBursts, kPauses, noise);
  twaveHandle h;
  analyse(h, sound);
  h.ComputeLevels();
  h.DetectSentencesByPauses();
  return pausesPerGap(h, sound);
}

}  // namespace

TEST(SentenceBoundaries, PauseCutterFindsOnePausePerGap) {
  for (const Format &format : kFormats) {
    SCOPED_TRACE(format.name);
    EXPECT_EQ(pauseCut(format, PauseNoise::AboveZero), QList<int>(kPauses.size(), 1));
  }
}

// Noise across zero flips the high byte between 0 and -1; the energies follow
// its level all the same, so each noisy gap is one pause too.
TEST(SentenceBoundaries, PauseCutterKeepsPausesInsideNoisyGaps) {
  for (const Format &format : kFormats) {
    SCOPED_TRACE(format.name);
    EXPECT_EQ(pauseCut(format, PauseNoise::AcrossZero), QList<int>(kPauses.size(), 1));
  }
}

// A learner's vocabulary list: single words of 0.3 to 0.6 s, each after a
// pause of 0.7 to 1.9 s holding a quiet room's pink noise (peaking at
// -54 dBFS, its frames scattering far above their mean). Every word is found
// on its own, its sentence starts within a frame of its sound and stops
// within a frame of it (a few milliseconds more when the word stops short
// just before a frame: the envelope's band filters ring that long), and the
// SRT timeline gives the same sentences.
TEST(SentenceBoundaries, PauseCutterSplitsAListOfShortWords) {
  constexpr double kBandRingMs = 10;
  const QList<double> words = {0.4, 0.35, 0.5, 0.3, 0.6, 0.45, 0.3, 0.55, 0.4, 0.35};
  const QList<double> pauses = {1.2, 0.9, 1.8, 0.7, 1.5, 1.0, 1.9, 0.8, 1.3};
  for (const Format &format : kFormats) {
    if (format.bits != 16) continue;  // 8-bit sound cannot hold noise this faint
    SCOPED_TRACE(format.name);
    const ToneBursts sound = MakeToneBursts(format.rate, format.channels, format.bits, words,
                                            pauses, PauseNoise::Pink, 12000, 65);
    twaveHandle h;
    analyse(h, sound);
    h.ComputeLevels();
    h.DetectSentencesByPauses();
    const QList<std::pair<double, double>> found = SentencesBetweenPauses(h);
    ASSERT_EQ(found.size(), sound.bursts.size());
    const double frameMs = 1024 * 1000.0 / format.rate;
    for (qsizetype k = 0; k < found.size(); ++k) {
      SCOPED_TRACE(k);
      const double beginMs = sound.bursts[k].begin * 1000.0 / format.rate;
      const double endMs = sound.bursts[k].end * 1000.0 / format.rate;
      EXPECT_NEAR(found[k].first, beginMs, frameMs);
      if (k + 1 < found.size()) {
        EXPECT_GE(found[k].second, endMs - frameMs);
        EXPECT_LE(found[k].second, endMs + frameMs + kBandRingMs);
      }
    }
    // The timeline written without a margin holds the same sentences.
    const QList<Entry> srt = entries(BuildSrtTimeline(h, false, 0, ""));
    ASSERT_EQ(srt.size(), found.size());
    for (qsizetype k = 0; k < srt.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(double(srt[k].beginMs), found[k].first, 1.0);
      EXPECT_NEAR(double(srt[k].endMs), found[k].second, 1.0);
    }
  }
}

namespace {

// Pairs of voice-like sounds (partials at 150, 500 and 1800 Hz, peaking at
// `peak`, cut sharp as a trimmed recording is), 1.2 and 1.3 s long, each pair
// after a second's pause, over pink noise peaking at `roomPeak`; the gap
// within each pair is `gapsMs[k]` long and starts `offsets[k]` of a frame
// into one. The first sound of each pair falls by `fadeDb` over its last
// `fadeMs`.
struct PairedSounds {
  QByteArray pcm;
  QList<std::pair<qint64, qint64>> gaps;  // first and one past the last sample
};

PairedSounds pairedSounds(int rate, int peak, int roomPeak, const QList<double> &gapsMs,
                          const QList<double> &offsets, double fadeMs, double fadeDb) {
  PairedSounds out;
  std::vector<double> clean;
  const auto samples = [&](double ms) { return qint64(std::llround(ms * rate / 1000)); };
  const auto quiet = [&](qint64 count) { clean.resize(clean.size() + size_t(count)); };
  const auto sound = [&](qint64 count) {
    for (qint64 i = 0; i < count; ++i) {
      const double t = double(i) / rate;
      clean.push_back(peak / 3.0 *
                      (std::sin(2 * M_PI * 150 * t) + std::sin(2 * M_PI * 500 * t) +
                       std::sin(2 * M_PI * 1800 * t)));
    }
  };
  for (qsizetype k = 0; k < gapsMs.size(); ++k) {
    quiet(samples(1000));
    const qint64 first = samples(1200);
    const qint64 end = qint64(clean.size()) + first;
    quiet((qint64(offsets[k] * 1024) - end % 1024 + 1024) % 1024);
    sound(first);
    const qint64 gap = qint64(clean.size());
    const qint64 fade = samples(fadeMs);
    for (qint64 i = 0; i < fade; ++i)
      clean[size_t(gap - fade + i)] *= std::pow(10.0, -fadeDb / 20 * double(i + 1) / double(fade));
    quiet(samples(gapsMs[k]));
    out.gaps.append({gap, qint64(clean.size())});
    sound(samples(1300));
  }
  quiet(samples(1000));
  std::mt19937 random(5);
  PinkNoise room(random, roomPeak);
  out.pcm.resize(qsizetype(clean.size()) * 2);
  for (size_t i = 0; i < clean.size(); ++i)
    qToLittleEndian(qint16(std::clamp(std::lround(clean[i]) + room.next(), -32768L, 32767L)),
                    reinterpret_cast<uchar *>(out.pcm.data()) + 2 * i);
  return out;
}

}  // namespace

// A pause as long as a sentence's (0.35 s) or longer parts two short
// sentences, and a word's gap of up to 0.34 s does not (one within a few
// milliseconds of a sentence's pause may go either way), at every rate the
// analysis runs at (a frame at 32 kHz lasts 32 ms), wherever the gap falls on
// the frames and however loud the sounds beside it are: a sound's last frame
// and the next one, where the bands' filters ring on, and its first frame hold
// part of the pause, and whole frames alone tell its length only to within a
// frame. A sound that fades into the room over 200 ms before the pause keeps
// every pause of a sentence too. With the learner's shortest pause of 10
// frames and of 5.
TEST(SentenceBoundaries, PauseCutterPartsSentencesAtAPauseOfASentenceWherever) {
  struct Voice {
    const char *name;
    int peak, roomPeak;
  };
  const Voice voices[] = {{"at -6 dBFS over a room at -66", 16422, 16},
                          {"at -30 dBFS over a room at -47", 1036, 150}};
  struct Ends {
    const char *name;
    double fadeMs;
    QList<double> gapsMs;
  };
  const Ends ends[] = {
      {"sharp", 0, {250, 280, 300, 320, 335, 340, 350, 360, 380}},
      {"fading", 200, {350, 360, 380}},
  };
  const QList<double> offsets = {0, 0.25, 0.5, 0.75};
  for (const Ends &shape : ends) {
    QList<double> gaps, at;
    for (double gap : shape.gapsMs)
      for (double offset : offsets) {
        gaps.append(gap);
        at.append(offset);
      }
    for (int rate : {44100, 48000, 32000})
      for (const Voice &voice : voices) {
        SCOPED_TRACE(std::to_string(rate) + " Hz, " + voice.name + ", " + shape.name + " ends");
        const double fadeDb = 20 * std::log10(double(voice.peak) / voice.roomPeak);
        const PairedSounds sound =
            pairedSounds(rate, voice.peak, voice.roomPeak, gaps, at, shape.fadeMs, fadeDb);
        twaveHandle h;
        ASSERT_TRUE(h.SetFormat(1, rate, sound.pcm.size() / 2 * 10000000 / rate, 2, 16));
        ScanVolume(h, sound.pcm, twaveHandle::kFrameSize * 2);
        for (const auto &[minPause, gapLimit] : {std::pair{10, 210}, {5, 240}}) {
          h.MinPauseFrames = minPause;
          h.MaxSentenceGap = gapLimit;
          h.ComputeLevels();
          h.DetectSentencesByPauses();
          for (qsizetype k = 0; k < gaps.size(); ++k) {
            const auto [begin, end] = sound.gaps[k];
            const bool parted = std::any_of(h.Pauses.begin(), h.Pauses.end(), [&](const auto &p) {
              return qint64(p.Last + 1) * 1024 > begin && qint64(p.First) * 1024 < end;
            });
            EXPECT_EQ(parted, gaps[k] >= 350)
                << gaps[k] << " ms at " << at[k] << " of a frame, shortest pause " << minPause;
          }
        }
      }
  }
}
