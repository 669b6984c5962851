#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include "support/PinkNoise.h"

#include <cmath>
#include <random>

// PCM made in code for the sentence-detection tests and benchmarks: steady
// tone bursts with sharp edges, separated by pauses of low noise. The first
// burst starts at sample 0; the sound ends with the last burst.
struct ToneBursts {
  int rate = 44100;
  int channels = 1;
  int bits = 16;
  QByteArray pcm;
  struct Span {
    qint64 begin;  // first sample
    qint64 end;    // one past the last sample
  };
  QList<Span> bursts;

  int blockAlign() const { return channels * bits / 8; }
  qint64 samples() const { return pcm.size() / blockAlign(); }
  qint64 duration100ns() const { return samples() * 10000000 / rate; }
};

// How the pause noise lies around the zero line. A 16-bit envelope reads only
// the high byte: noise across zero flips it between 0x00 and 0xFF, noise
// above zero leaves it at 0x00. Pink noise lies across zero too, with most of
// its power in low frequencies.
enum class PauseNoise { AcrossZero, AboveZero, Pink };

// Where MakeToneBursts puts each burst, and how many samples it makes in all,
// without making them.
struct ToneBurstLayout {
  QList<ToneBursts::Span> bursts;
  qint64 samples = 0;
};

inline ToneBurstLayout LayOutToneBursts(int rate, const QList<double> &burstSeconds,
                                        const QList<double> &pauseSeconds) {
  ToneBurstLayout layout;
  for (qsizetype k = 0; k < burstSeconds.size(); ++k) {
    const qint64 begin = layout.samples;
    layout.samples += qint64(burstSeconds[k] * rate);
    layout.bursts.append({begin, layout.samples});
    if (k < pauseSeconds.size()) layout.samples += qint64(pauseSeconds[k] * rate);
  }
  return layout;
}

// Burst and pause lengths in seconds (one pause fewer than bursts). The tone
// peaks at `toneAmplitude` and the noise at `noisePeak` (16-bit units; 184 is
// -45 dBFS).
inline ToneBursts MakeToneBursts(int rate, int channels, int bits,
                                 const QList<double> &burstSeconds,
                                 const QList<double> &pauseSeconds,
                                 PauseNoise kind = PauseNoise::AcrossZero,
                                 int toneAmplitude = 12000, int noisePeak = 150,
                                 unsigned seed = 7) {
  ToneBursts out;
  out.rate = rate;
  out.channels = channels;
  out.bits = bits;
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> even(kind == PauseNoise::AboveZero ? 0 : -noisePeak,
                                          noisePeak);
  PinkNoise pink(random, noisePeak);
  const auto noise = [&] { return kind == PauseNoise::Pink ? pink.next() : even(random); };
  qint64 at = 0;
  const auto append = [&](int value) {
    for (int c = 0; c < channels; ++c) {
      if (bits == 16) {
        uchar le[2];
        qToLittleEndian<qint16>(static_cast<qint16>(value), le);
        out.pcm.append(reinterpret_cast<const char *>(le), 2);
      } else {
        out.pcm.append(static_cast<char>(128 + value / 256));
      }
    }
    ++at;
  };
  const ToneBurstLayout layout = LayOutToneBursts(rate, burstSeconds, pauseSeconds);
  out.pcm.reserve(qsizetype(layout.samples) * out.blockAlign());
  for (qsizetype k = 0; k < layout.bursts.size(); ++k) {
    const ToneBursts::Span burst = layout.bursts[k];
    for (qint64 i = 0; i < burst.end - burst.begin; ++i)
      append(int(toneAmplitude * std::sin(2 * M_PI * 440.0 * double(i) / rate)));
    const qint64 pauseEnd =
        k + 1 < layout.bursts.size() ? layout.bursts[k + 1].begin : layout.samples;
    while (at < pauseEnd) append(noise());
  }
  out.bursts = layout.bursts;
  return out;
}
