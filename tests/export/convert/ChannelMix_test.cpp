#include "export/convert/ChannelMix.h"

#include "support/PinkNoise.h"
#include "support/ToneBursts.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 16000;

// Which channel a loud steady sound without the voice (a 50 Hz hum 20 dB
// over the rooms' noise) lies in: none, the left, the right or both alike.
enum class Hum { None, Left, Right, Both };

// A spoken stretch `seconds` long stood in for by tone bursts of 0.3 to 0.9 s
// between pauses of 0.4 to 1 s, mono.
ToneBursts spoken(double seconds) {
  QList<double> bursts, pauses;
  for (double at = 0; at < seconds; at += 1.5) {
    bursts << 0.3 + 0.2 * (bursts.size() % 4);
    pauses << 0.4 + 0.3 * (pauses.size() % 3);
  }
  pauses.removeLast();
  return MakeToneBursts(kRate, 1, 16, bursts, pauses, PauseNoise::Pink, 8000, 0);
}

// A spoken stretch stood in for by tone bursts between pauses, in each
// channel scaled by that channel's gain, over a room of its own in each
// channel peaking at `roomPeak`, `seconds` long.
QByteArray stereo(double leftVoice, double rightVoice, Hum hum, double seconds, int roomPeak = 60) {
  const ToneBursts voice = spoken(seconds);
  std::mt19937 random(3);
  PinkNoise leftRoom(random, roomPeak), rightRoom(random, roomPeak);
  QByteArray pcm(voice.pcm.size() * 2, Qt::Uninitialized);
  auto *to = reinterpret_cast<uchar *>(pcm.data());
  for (qint64 i = 0; i < voice.samples(); ++i, to += 4) {
    const double v = qFromLittleEndian<qint16>(voice.pcm.constData() + 2 * i);
    const double h = 600 * std::sin(2 * M_PI * 50 * double(i) / kRate);
    qToLittleEndian(qint16(std::lround(leftVoice * v + leftRoom.next() +
                                       (hum == Hum::Left || hum == Hum::Both) * h)),
                    to);
    qToLittleEndian(qint16(std::lround(rightVoice * v + rightRoom.next() +
                                       (hum == Hum::Right || hum == Hum::Both) * h)),
                    to + 2);
  }
  return pcm;
}

// Where a film or song lays its drums (a hit every third of a second that
// fades within a tenth) beside the voice in the centre: hit by hit in the
// left and the right, or in both with opposite polarities (a wide effect).
enum class Drums { Panned, AntiPhase };

// A film's stereo: the voice (tone bursts between pauses) over a steady bed
// 20 dB under it (pink noise, a room or a pad) in the centre, in phase in
// both channels; drums as loud at their peak as the voice in the sides; a
// faint room of its own in each channel. `rightPolarity` -1 wires the right
// channel inverted.
QByteArray film(Drums drums, int rightPolarity, double seconds) {
  const ToneBursts voice = spoken(seconds);
  std::mt19937 random(5);
  PinkNoise bed(random, 800), leftRoom(random, 60), rightRoom(random, 60);
  std::uniform_real_distribution<double> hit(-8000, 8000);
  const qint64 every = kRate / 3;
  QByteArray pcm(voice.pcm.size() * 2, Qt::Uninitialized);
  auto *to = reinterpret_cast<uchar *>(pcm.data());
  for (qint64 i = 0; i < voice.samples(); ++i, to += 4) {
    const double centre = qFromLittleEndian<qint16>(voice.pcm.constData() + 2 * i) + bed.next();
    const double drum = hit(random) * std::exp(-double(i % every) / (kRate / 20));
    const bool leftHit = drums == Drums::AntiPhase || (i / every) % 2 == 0;
    const double left = centre + (leftHit ? drum : 0);
    const double right = centre + (drums == Drums::AntiPhase ? -drum : leftHit ? 0 : drum);
    qToLittleEndian(qint16(std::lround(left + leftRoom.next())), to);
    qToLittleEndian(qint16(std::lround(rightPolarity * right + rightRoom.next())), to + 2);
  }
  return pcm;
}

// A film of `channels` (5.1: front left and right, centre, low frequencies,
// surround left and right): the voice (tone bursts between pauses) in the
// channels of `voiceIn`, a steady bed as loud as the voice (music, a crowd)
// of its own in those of `bedIn`, and a faint room of its own in every channel
// but those of `silentIn` (bit c for channel c); in those of `nowAndThenIn`
// the bed sounds 0.6 s in every 3, digital silence between (effects).
QByteArray filmOf(int channels, unsigned voiceIn, unsigned bedIn, unsigned silentIn, double seconds,
                  unsigned nowAndThenIn = 0) {
  const ToneBursts voice = spoken(seconds);
  const qint64 every = 3 * kRate, sounding = kRate * 6 / 10;
  std::mt19937 random(7);
  std::vector<PinkNoise> beds, rooms;
  beds.reserve(size_t(channels));
  rooms.reserve(size_t(channels));
  for (int c = 0; c < channels; ++c) {
    beds.emplace_back(random, 8000);
    rooms.emplace_back(random, 60);
  }
  QByteArray pcm(voice.pcm.size() * channels, Qt::Uninitialized);
  auto *to = reinterpret_cast<uchar *>(pcm.data());
  for (qint64 i = 0; i < voice.samples(); ++i) {
    const double v = qFromLittleEndian<qint16>(voice.pcm.constData() + 2 * i);
    for (int c = 0; c < channels; ++c, to += 2) {
      const unsigned bit = 1u << c;
      const bool bedSounds = (bedIn & bit) && (!(nowAndThenIn & bit) || i % every < sounding);
      const double sample = (voiceIn & bit ? v : 0) + (bedSounds ? beds[c].next() : 0) +
                            (silentIn & bit ? 0 : rooms[c].next());
      qToLittleEndian(qint16(std::clamp(std::lround(sample), -32768L, 32767L)), to);
    }
  }
  return pcm;
}

QByteArray toEightBits(const QByteArray &pcm) {
  QByteArray out(pcm.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < out.size(); ++i)
    out[i] = char(128 + qFromLittleEndian<qint16>(pcm.constData() + 2 * i) / 256);
  return out;
}

// The one channel `mix` makes of `pcm` (stereo unless told), sample by sample.
QByteArray mixedAs(const QByteArray &pcm, int bits, ChannelMix::Kind kind, int channel,
                   int channels = 2) {
  const int width = bits / 8;
  QByteArray out(pcm.size() / channels, Qt::Uninitialized);
  for (qsizetype f = 0; f < out.size() / width; ++f) {
    const char *at = pcm.constData() + channels * width * f;
    const auto sample = [&](int c) {
      return bits == 16 ? int(qFromLittleEndian<qint16>(at + 2 * c)) : int(uchar(at[c]));
    };
    int sum = 0;
    for (int c = 0; c < channels; ++c) sum += sample(c);
    int v = kind == ChannelMix::Kind::Mean ? sum / channels
            : kind == ChannelMix::Kind::Difference
                ? (sample(0) - sample(1)) / 2 + (bits == 8 ? 128 : 0)
                : sample(channel);
    if (bits == 16)
      qToLittleEndian(qint16(v), out.data() + 2 * f);
    else
      out[f] = char(v);
  }
  return out;
}

QByteArray run(const QByteArray &pcm, int bits, int only, qsizetype block, int channels = 2) {
  ChannelMix mix;
  mix.Setup(channels, bits, kRate, only);
  const int align = channels * bits / 8;
  QByteArray out;
  for (qsizetype at = 0; at < pcm.size(); at += block) {
    const qsizetype bytes = std::min(block, pcm.size() - at);
    mix.Add(reinterpret_cast<const uchar *>(pcm.constData() + at), bytes / align, out);
  }
  mix.Finish(out);
  return out;
}

// The mean where the channels carry the voice alike, or where one carries
// it and the other only its room; where the mean loses the voice, the mix
// that carries it: the difference of a pair whose polarities differ, the
// channel with the voice beside one with a loud hum, or where a hum fills
// both alike. A chosen channel is
// taken as it is. Each stretch of the sound holds several pauses.
TEST(ChannelMix, MixesTheVoiceTheChannelsCarry) {
  using Kind = ChannelMix::Kind;
  const struct Row {
    const char *name;
    double left, right;
    Hum hum;
    double seconds;
    int roomPeak;  // 8 bits hear a room a few times louder than 16 bits' quiet one
    int bits;
    int only;
    Kind kind;
    int channel;
  } rows[] = {
      {"voice alike in both", 1, 1, Hum::None, 25, 60, 16, -1, Kind::Mean, 0},
      {"voice in the left only", 1, 0, Hum::None, 25, 60, 16, -1, Kind::Mean, 0},
      {"voice inverted in the right", 1, -1, Hum::None, 25, 60, 16, -1, Kind::Difference, 0},
      {"voice partly inverted in the right", 1, -0.7, Hum::None, 25, 60, 16, -1, Kind::Difference,
       0},
      {"voice in the right, a hum in the left", 0, 1, Hum::Left, 25, 60, 16, -1, Kind::Channel, 1},
      {"voice in the right, a hum alike in both", 0, 1, Hum::Both, 25, 60, 16, -1, Kind::Channel,
       1},
      {"voice inverted, 8 bits", 1, -1, Hum::None, 25, 1200, 8, -1, Kind::Difference, 0},
      {"voice inverted, shorter than a stretch", 1, -1, Hum::None, 4, 60, 16, -1, Kind::Difference,
       0},
      {"voice inverted, the left chosen", 1, -1, Hum::None, 25, 60, 16, 0, Kind::Channel, 0},
      {"a hum in the left, the left chosen", 0, 1, Hum::Left, 25, 60, 16, 0, Kind::Channel, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QByteArray pcm = stereo(row.left, row.right, row.hum, row.seconds, row.roomPeak);
    if (row.bits == 8) pcm = toEightBits(pcm);
    const QByteArray expected = mixedAs(pcm, row.bits, row.kind, row.channel);
    // Blocks that end mid-stretch, and one block of the whole sound.
    EXPECT_TRUE(run(pcm, row.bits, row.only, 9996) == expected);
    EXPECT_TRUE(run(pcm, row.bits, row.only, pcm.size()) == expected);
  }
}

// A film of more than two channels is read as the mean of them all, or as
// the one channel that holds its voice apart from the music and effects of
// the others: the centre of a 5.1 or a 3-channel film. There is no difference
// of channels to read. A channel whose effects sound now and then, silent
// between, would stand out from its silence far more than the voice does
// from its room: its silence is no quiet moment of a room, and it is not
// taken for the voice's (in stereo too).
TEST(ChannelMix, TakesTheCentreOfAFilmWhoseOtherChannelsHoldItsMusic) {
  using Kind = ChannelMix::Kind;
  constexpr unsigned kFronts = 0b11, kCentre = 0b100, kLowFrequencies = 0b1000,
                     kSurrounds = 0b110000;
  const struct Row {
    const char *name;
    int channels;
    unsigned voiceIn, bedIn, silentIn, nowAndThenIn;
    Kind kind;
  } rows[] = {
      {"5.1, music in the fronts", 6, kCentre, kFronts, kLowFrequencies, 0, Kind::Channel},
      {"5.1, music in the fronts and the surrounds", 6, kCentre, 0b110011, kLowFrequencies, 0,
       Kind::Channel},
      {"3.0, music in the fronts", 3, kCentre, kFronts, 0, 0, Kind::Channel},
      {"5.1, the voice alike in every channel", 6, 0b111111, 0, kLowFrequencies, 0, Kind::Mean},
      {"5.1, effects now and then in the low frequencies", 6, kCentre, kFronts | kLowFrequencies,
       kLowFrequencies, kLowFrequencies, Kind::Channel},
      {"5.1, effects now and then in the surrounds", 6, kCentre, kFronts | kSurrounds,
       kLowFrequencies | kSurrounds, kSurrounds, Kind::Channel},
      {"stereo, the voice in the left, effects now and then in the right", 2, 0b01, 0b10, 0b10,
       0b10, Kind::Mean},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QByteArray pcm =
        filmOf(row.channels, row.voiceIn, row.bedIn, row.silentIn, 25, row.nowAndThenIn);
    const QByteArray expected = mixedAs(pcm, 16, row.kind, 2, row.channels);
    EXPECT_TRUE(run(pcm, 16, -1, 9996 * 3, row.channels) == expected);
  }
}

// A mix taken stays while no other is clearly better: a lesson inverted in
// its first stretch and carried by the left channel alone after it keeps the
// difference (as good as the mean, 3 dB under the left channel alone) to its
// end, rather than moving the envelope's level.
TEST(ChannelMix, KeepsAMixWhileNoOtherIsClearlyBetter) {
  const QByteArray inverted =
      stereo(1, -1, Hum::None, 12).left(ChannelMix::StretchFrames(kRate) * 4);
  const QByteArray pcm = inverted + stereo(1, 0, Hum::None, 30);
  EXPECT_TRUE(run(pcm, 16, -1, 4000) == mixedAs(pcm, 16, ChannelMix::Kind::Difference, 0));
}

// The difference of a film's channels is its drums alone, which stand out of
// near silence far more than the voice does over the centre's bed: the mean
// keeps the voice. Where the right channel is wired inverted the mean is the
// drums alone, or those of one side halved, and the difference the voice; a
// film inverted only in its first stretch takes the mean again after it.
TEST(ChannelMix, ReadsTheDifferenceOnlyWhereTheChannelsCancelTheirSound) {
  using Kind = ChannelMix::Kind;
  const struct Row {
    const char *name;
    Drums drums;
    int rightPolarity;
    Kind kind;
  } rows[] = {
      {"drums panned hard", Drums::Panned, 1, Kind::Mean},
      {"drums in anti-phase", Drums::AntiPhase, 1, Kind::Mean},
      {"the right wired inverted", Drums::AntiPhase, -1, Kind::Difference},
      {"the right wired inverted, drums panned", Drums::Panned, -1, Kind::Difference},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QByteArray pcm = film(row.drums, row.rightPolarity, 25);
    EXPECT_TRUE(run(pcm, 16, -1, 9996) == mixedAs(pcm, 16, row.kind, 0));
  }
  const qsizetype stretch = ChannelMix::StretchFrames(kRate) * 4;
  const QByteArray inverted = film(Drums::AntiPhase, -1, 15).left(stretch);
  ASSERT_EQ(inverted.size(), stretch);
  const QByteArray plain = film(Drums::AntiPhase, 1, 30);
  QByteArray expected = mixedAs(inverted, 16, Kind::Difference, 0);
  expected += mixedAs(plain, 16, Kind::Mean, 0);
  EXPECT_TRUE(run(inverted + plain, 16, -1, 4000) == expected);
}

}  // namespace
