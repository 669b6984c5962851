#include "audio_analysis/wave/FrameTimbre.h"
#include "audio_analysis/wave/twaveHandle.h"

#include "VolumeScan.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// The scan's timbre of a second of a tone at `hz` (16-bit peak 8000) at
// `rate`: the band levels of a frame in its middle.
std::array<double, FrameTimbre::kBands> timbreOfTone(qint32 rate, double hz) {
  QByteArray pcm(rate * 2, Qt::Uninitialized);
  for (qint32 i = 0; i < rate; ++i)
    qToLittleEndian<qint16>(qint16(std::lround(8000 * std::sin(2 * M_PI * hz * i / rate))),
                            pcm.data() + 2 * i);
  twaveHandle h;
  EXPECT_TRUE(h.SetFormat(1, quint32(rate), 10000000, 2, 16));
  ScanVolume(h, pcm, 4096);
  const qint32 middle = h.Frames() / 2;
  return FrameTimbre::Levels(&h.Timbre[qsizetype(middle) * FrameTimbre::kWords]);
}

}  // namespace

// The scan puts a tone's level in the band that holds it, louder there than
// in any other band and 20 dB under it in the low bands that do not border
// it, at each rate the analysis takes: six bands from 90 to 1000 Hz, one to
// 4 kHz, and what lies above some 5 kHz where the rate is averaged (44.1, 48
// and 22.05 kHz; at 16 and 8 kHz that band stays silent). The gentle edges
// and the averaging let some of a tone into the bands beside its own.
TEST(FrameTimbre, EachBandHoldsItsPartOfTheSound) {
  struct Row {
    qint32 rate;
    double hz;
    int band;
  } rows[] = {
      {44100, 110, 0},  {44100, 250, 2},  {44100, 550, 4},  {44100, 800, 5}, {44100, 2000, 6},
      {44100, 8000, 7}, {48000, 170, 1},  {48000, 9000, 7}, {22050, 370, 3}, {22050, 7000, 7},
      {16000, 250, 2},  {16000, 2500, 6}, {8000, 550, 4},   {8000, 1500, 6},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(std::to_string(row.rate) + " Hz, a tone at " + std::to_string(row.hz));
    const auto levels = timbreOfTone(row.rate, row.hz);
    constexpr int kLowBands = 6;
    for (int band = 0; band < FrameTimbre::kBands; ++band) {
      if (band == row.band) continue;
      EXPECT_LT(levels[band], levels[row.band] - 3) << "band " << band;
      if (band < kLowBands && row.band < kLowBands && std::abs(band - row.band) > 1) {
        EXPECT_LT(levels[band], levels[row.band] - 20) << "band " << band;
      }
    }
    if (row.rate <= 16000) {
      EXPECT_EQ(levels[7], 0);
    }
  }
}

// Frames of the lesson's voice sound more like it than like the room even
// at the room's level, mixed with it; the room's own frames sound like the
// room. Too few frames of either, or no timbre, tell nothing.
TEST(FrameTimbre, TheVoiceIsToldFromTheRoomByItsTimbre) {
  std::mt19937 random(9);
  std::normal_distribution<double> jitter(0, 3);
  constexpr std::array<double, FrameTimbre::kBands> kVoice = {40, 50, 70, 75, 72, 65, 60, 45};
  constexpr std::array<double, FrameTimbre::kBands> kRoom = {65, 72, 68, 60, 55, 50, 45, 20};
  // Powers of the voice at `voiceDb` over or under its loud level mixed with
  // the room (none when `withRoom` is false).
  const auto frame = [&](double voiceDb, bool withRoom) {
    FrameTimbre::Powers powers{};
    for (int b = 0; b < FrameTimbre::kBands; ++b)
      powers[b] = std::pow(10.0, (kVoice[b] + voiceDb + jitter(random)) / 10) +
                  (withRoom ? std::pow(10.0, (kRoom[b] + jitter(random)) / 10) : 0);
    return FrameTimbre::Pack(powers);
  };
  std::vector<qint32> timbre;
  std::vector<char> voice, room;
  const auto add = [&](std::array<qint32, FrameTimbre::kWords> words, bool isVoice, bool isRoom) {
    timbre.insert(timbre.end(), words.begin(), words.end());
    voice.push_back(isVoice);
    room.push_back(isRoom);
  };
  for (int i = 0; i < 400; ++i) add(frame(15, true), true, false);    // the loud voice
  for (int i = 0; i < 400; ++i) add(frame(-200, true), false, true);  // the room alone
  for (int i = 0; i < 200; ++i) add(frame(-12, true), false, false);  // a fading voice
  const qint32 frames = qint32(voice.size());
  const std::vector<double> likeness = FrameTimbre::VoiceLikeness(timbre, frames, voice, room);
  ASSERT_EQ(qint32(likeness.size()), frames);
  std::vector<double> ofRoom(likeness.begin() + 400, likeness.begin() + 800);
  std::sort(ofRoom.begin(), ofRoom.end());
  const double roomsHighest = ofRoom[size_t(0.95 * double(ofRoom.size() - 1))];
  const qsizetype above = std::count_if(likeness.begin() + 800, likeness.end(),
                                        [&](double l) { return l > roomsHighest; });
  EXPECT_GE(above, 190) << "of 200 fading frames above the room's 95th percentile";

  std::vector<char> fewRoom(frames, 0);
  std::fill(fewRoom.begin() + 400, fewRoom.begin() + 400 + FrameTimbre::kFewestFrames - 1, 1);
  EXPECT_TRUE(FrameTimbre::VoiceLikeness(timbre, frames, voice, fewRoom).empty());
  EXPECT_TRUE(FrameTimbre::VoiceLikeness({}, frames, voice, room).empty());
}
