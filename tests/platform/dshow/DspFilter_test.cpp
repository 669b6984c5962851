/*
 * Plays known audio through the DSP filter in a real graph and measures the PCM and sample times
 * that come out behind it. The tests that play set up a fresh filter before the graph is built
 * around it, then run to EC_COMPLETE and only then judge the collected output. Two scales run side
 * by side: the amount of sound changes with the tempo, while sample times stay in the source's
 * media time.
 */
#include "GraphTestKit.h"
#include "support/AudioFixture.h"
#include "support/DiskAudio.h"
#include "support/MediaFixtures.h"

#include "platform/dshow/ClassTable.h"
#include "platform/filters/FilterClasses.h"
#include "platform/filters/IAudioStopHold.h"
#include "platform/filters/IDspFilter.h"

#include <gtest/gtest.h>

#include <cmath>

using MediaFixtures::Media;

namespace {
// Reference time counts units of 100 ns.
constexpr REFERENCE_TIME kSecond = 10000000;
constexpr REFERENCE_TIME kMs = 10000;

// The graph must be made before CoCreateInstance, which can only find the class once it is
// registered. The graph itself is dropped at once.
ComPtr<IBaseFilter> NewDsp() {
  NewGraph();  // registers the system filters
  ComPtr<IBaseFilter> dsp;
  CoCreateInstance(CLSID_SnvDspFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   dsp.putVoid());
  return dsp;
}

QString tones() { return MediaFixtures::file(Media::TonesWav); }

// The sum is not divided by the length, so two results compare fairly only for about the same
// amount of sound.
double energy(const QByteArray &pcm) {
  const auto *s = reinterpret_cast<const int16_t *>(pcm.constData());
  double e = 0;
  for (qsizetype i = 0; i < pcm.size() / 2; ++i) e += double(s[i]) * s[i];
  return e;
}

// Records what the filter reports to its PCM callback. The fields are atomic so that the test may
// read them whichever thread the filter calls from.
class TapCounter final : public CUnknown, public IDspPcmCallback {
 public:
  SNV_DECLARE_IUNKNOWN(IDspPcmCallback)
  HRESULT PCMData(int16_t *, long frames, const WAVEFORMATEX *format) override {
    frames_ += frames;
    rate_ = format->nSamplesPerSec;
    return S_OK;
  }
  HRESULT MediaTypeChanged(const WAVEFORMATEX *) override {
    ++typeChanges_;
    return S_OK;
  }
  HRESULT Flush() override { return S_OK; }
  std::atomic<long> frames_{0};
  std::atomic<int> rate_{0};
  std::atomic<int> typeChanges_{0};

 protected:
  void *getInterface(REFIID iid) override {
    return iid == IID_IDspPcmCallback ? static_cast<IDspPcmCallback *>(this) : nullptr;
  }
};
}  // namespace

TEST(DspFilter, TempoChangesLengthButKeepsMediaTime) {
  struct Row {
    const char *name;
    long tempo;
    REFERENCE_TIME from;
  };
  const Row rows[] = {
      {"half speed", 500, 0},
      {"double speed", 2000, 0},
      {"normal", 1000, 0},
      {"half speed after a seek", 500, 4 * kSecond},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ComPtr<IBaseFilter> dsp = NewDsp();
    // Tempo is in thousandths of normal speed: 500 plays at half speed, 2000 at double.
    ASSERT_EQ(dsp.as<IDspFilter>(IID_IDspFilter)->put_Tempo(row.tempo), S_OK);
    TapGraph tap;
    ASSERT_EQ(tap.build(tones(), false, dsp.get()), S_OK);
    // SetPositions takes a pointer it may write through, so it gets a copy of the constant row's
    // value.
    int64_t from = row.from;
    tap.seeking->SetPositions(&from, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    ASSERT_EQ(tap.control->Run(), S_OK);
    ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 20000));
    const auto spans = tap.collector->spans();
    ASSERT_FALSE(spans.empty());
    // Slower or faster, what is heard first lies a little past where the stream
    // starts (SoundTouch's lead).
    EXPECT_GE(spans.front().start, row.from);
    EXPECT_LE(spans.front().start, row.from + 30 * kMs);
    // Output frames scale with 1/tempo; media time still spans the source.
    const double mediaSeconds = double(MediaFixtures::kTonesSeconds * kSecond - row.from) / kSecond;
    // A frame is two 16-bit channels, so 4 bytes.
    const double outSeconds =
        double(tap.collector->pcm().size()) / (4.0 * MediaFixtures::kTonesRate);
    // After the seek to 4 s, six of the source's ten seconds remain; at tempo 500 they must give
    // 12 s of output, within 2 percent.
    EXPECT_NEAR(outSeconds, mediaSeconds * 1000.0 / double(row.tempo),
                0.02 * mediaSeconds * 1000.0 / double(row.tempo));
    // Half speed yields twenty seconds of sound, yet the last sample time is still about ten.
    EXPECT_NEAR(double(spans.back().stop), double(MediaFixtures::kTonesSeconds * kSecond),
                double(60 * kMs));
    // Each block must start where the one before it stopped; the 2 units of slack cover rounding.
    for (size_t i = 1; i < spans.size(); ++i)
      ASSERT_NEAR(double(spans[i].start), double(spans[i - 1].stop), 2.0);
    tap.control->Stop();
  }
}

TEST(DspFilter, StopHoldEndsTheTempoStageExactlyAtTheStop) {
  const QByteArray reference = MediaFixtures::decodeWithFfmpeg(tones());
  ASSERT_FALSE(reference.isEmpty());
  for (long tempo : {500L, 1500L}) {
    SCOPED_TRACE(tempo);
    ComPtr<IBaseFilter> dsp = NewDsp();
    ASSERT_EQ(dsp.as<IDspFilter>(IID_IDspFilter)->put_Tempo(tempo), S_OK);
    // The odd stop time falls inside a block, so a block can end there only if the filter cuts it.
    const REFERENCE_TIME from = 1 * kSecond, stop = 2 * kSecond + 1234567;
    ASSERT_EQ(dsp.as<IAudioStopHold>(IID_IAudioStopHold)->SetStopHold(stop), S_OK);
    TapGraph tap;
    ASSERT_EQ(tap.build(tones(), false, dsp.get()), S_OK);
    int64_t start = from;
    // No stop position is given to the graph. The stop is known to the filter alone, and the
    // stream runs on past it.
    tap.seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    ASSERT_EQ(tap.control->Run(), S_OK);
    ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 20000));
    // A block ends on the stop, after about the frames the count puts before
    // it: the stretch plays the source's last frame a little before its count
    // when slowed, and a faster tempo plays what it skipped there at its pace.
    long beforeStop = 0;
    bool stopFound = false;
    // Adds up the frames of every block up to and including the one whose stop time equals the
    // stop to the unit.
    for (const auto &span : tap.collector->spans()) {
      if (stopFound) break;
      beforeStop += span.bytes / 4;
      stopFound = span.stop == stop;
    }
    ASSERT_TRUE(stopFound);
    // Output frames for one unit of media time. The 1.1234567 s up to the stop become about 2.25 s
    // of output at tempo 500 and 0.75 s at 1500.
    const double perFrame = 1000.0 / double(tempo) * MediaFixtures::kTonesRate / kSecond;
    const double count = double(stop - from) * perFrame;
    EXPECT_NEAR(double(beforeStop), count, 0.1 * count);
    // The sound before the stop ends with its last frame, never short of it
    // and never past it (searched near the stop: the tones repeat further back).
    const QByteArray last = tap.collector->pcm().mid((beforeStop - 64) * 4, 64 * 4);
    const long stopFrame = long(stop * MediaFixtures::kTonesRate / kSecond);
    const long found = MediaFixtures::locateIn(reference, last, 2, stopFrame - 441, stopFrame);
    ASSERT_GE(found, 0);
    // The match begins at found, so found + 64 is the source frame just behind it. It may lie at
    // most one frame after the stop and two before it.
    EXPECT_LE(found + 64, stopFrame + 1);
    EXPECT_GE(found + 64, stopFrame - 2);
    // The rest of the source still follows, at the tempo.
    const double outSeconds = tap.collector->pcm().size() / (4.0 * MediaFixtures::kTonesRate);
    // Nine seconds remain after the seek to 1 s: 18 s of output at tempo 500, 6 s at 1500. Output
    // that ended at the stop would fall far short.
    EXPECT_NEAR(outSeconds, 9.0 * 1000.0 / double(tempo), 0.02 * 9.0 * 1000.0 / double(tempo));
    tap.control->Stop();
  }
}

// The stream's end is met as a stop is: slowed or sped up, the sound runs on
// whole to the source's end, with no quiet before its last moments.
TEST(DspFilter, TempoPlaysTheSourceWholeToItsEnd) {
  // The pitch rises steadily from 200 Hz to 2000 Hz and the level stays constant, so any quiet
  // found later comes from the filter and not from the source.
  const QString sweep = MakeAudioFile(
      "dsp-sweep-44k-stereo-3s.wav",
      {"-f", "lavfi", "-i",
       "aevalsrc=sin(2*PI*(200+300*t)*t)*0.5|sin(2*PI*(200+300*t)*t)*0.25:s=44100:d=3", "-c:a",
       "pcm_s16le"});
  ASSERT_FALSE(sweep.isEmpty()) << "ffmpeg could not make the file";
  for (long tempo : {500L, 750L, 1500L}) {
    SCOPED_TRACE(tempo);
    ComPtr<IBaseFilter> dsp = NewDsp();
    ASSERT_EQ(dsp.as<IDspFilter>(IID_IDspFilter)->put_Tempo(tempo), S_OK);
    TapGraph tap;
    ASSERT_EQ(tap.build(sweep, false, dsp.get()), S_OK);
    ASSERT_EQ(tap.control->Run(), S_OK);
    ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 20000));
    const QByteArray pcm = tap.collector->pcm();
    tap.control->Stop();
    const long frames = long(pcm.size() / 4);
    // The gap is 220 frames. A hole at least that long inside the sound would split it into two
    // runs and fail the count below.
    const auto runs = DiskAudio::bursts(pcm, 2, 150, 44100 / 200);  // 5 ms of quiet part two
    ASSERT_EQ(runs.size(), 1u) << "one run of sound";
    EXPECT_GE(runs[0].last, frames - 44100 / 200) << "sounding to its end";
    // Three seconds are 132300 source frames, which become 264600 at tempo 500, 176400 at 750 and
    // 88200 at 1500.
    EXPECT_NEAR(double(frames), 3.0 * 44100 * 1000 / double(tempo), 0.02 * frames);
    EXPECT_NEAR(double(tap.collector->spans().back().stop), double(3 * kSecond), double(kMs));
  }
}

TEST(DspFilter, ChannelOrderCopiesTheChosenInputChannel) {
  struct Row {
    const char *name;
    int left, right;
    bool swapped;  // (1, 0)
  };
  const Row rows[] = {
      {"both left", 0, 0, false}, {"both right", 1, 1, false}, {"swapped", 1, 0, true}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ComPtr<IBaseFilter> dsp = NewDsp();
    // Each number names the input channel, 0 for left and 1 for right, that feeds the left and
    // then the right output.
    ASSERT_EQ(dsp.as<IDspFilter>(IID_IDspFilter)->put_ChannelOrder(true, row.left, row.right),
              S_OK);
    TapGraph tap;
    ASSERT_EQ(tap.build(tones(), false, dsp.get()), S_OK);
    ASSERT_EQ(tap.control->Run(), S_OK);
    ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 20000));
    const QByteArray pcm = tap.collector->pcm();
    const auto *s = reinterpret_cast<const int16_t *>(pcm.constData());
    const qsizetype frames = pcm.size() / 4;
    // Without more than a second of sound the comparison below could pass on almost nothing.
    ASSERT_GT(frames, MediaFixtures::kTonesRate);
    // The fixture's right channel is the left at half level.
    long mismatches = 0;
    for (qsizetype f = 0; f < frames; ++f) {
      const int l = s[2 * f], r = s[2 * f + 1];
      // Swapped, the left output carries the half-level channel, so doubling it must give the
      // right one. Halving rounds: 1001 may become 500, and 500 * 2 is off by 1, hence the slack.
      // Copies of one channel must match exactly.
      if (row.swapped ? std::abs(l * 2 - r) > 3 : l != r) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    tap.control->Stop();
  }
}

TEST(DspFilter, PcmTapSeesEveryBlockAndBandPassFilters) {
  ComPtr<IBaseFilter> dsp = NewDsp();
  auto settings = dsp.as<IDspFilter>(IID_IDspFilter);
  auto tapCounter = ComPtr<TapCounter>::adopt(new TapCounter);
  ASSERT_EQ(settings->SetCallback(tapCounter.get()), S_OK);
  // The sweep stays below 2.3 kHz: a 6-8 kHz band leaves little of it.
  ASSERT_EQ(settings->put_BandPass(true, 6000, 8000), S_OK);
  TapGraph tap;
  ASSERT_EQ(tap.build(tones(), false, dsp.get()), S_OK);
  // Connecting the graph has already announced the format once, before anything runs.
  EXPECT_EQ(tapCounter->typeChanges_, 1);
  ASSERT_EQ(tap.control->Run(), S_OK);
  ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 20000));
  // The tempo is left at normal, and after completion the callback must have seen exactly as many
  // frames as arrived downstream.
  EXPECT_EQ(tapCounter->frames_, long(tap.collector->pcm().size() / 4));
  EXPECT_EQ(tapCounter->rate_, MediaFixtures::kTonesRate);
  const QByteArray original = MediaFixtures::decodeWithFfmpeg(tones());
  // Both sums cover the whole file, so the ratio shows how much the band lets through.
  EXPECT_LT(energy(tap.collector->pcm()), 0.02 * energy(original));
  tap.control->Stop();
}

TEST(DspFilter, RefusesTemposOutOfRange) {
  // The filter pointer is a temporary; the settings interface keeps the object alive from here on.
  auto settings = NewDsp().as<IDspFilter>(IID_IDspFilter);
  for (long tempo : {0L, 249L, 4001L, -1000L}) {
    SCOPED_TRACE(tempo);
    EXPECT_EQ(settings->put_Tempo(tempo), E_INVALIDARG);
  }
  // Starts at 0, itself a refused value, so the check below depends on get_Tempo writing a result.
  // The refused calls must have left the tempo at normal.
  long tempo = 0;
  settings->get_Tempo(&tempo);
  EXPECT_EQ(tempo, kDspTempoNormal);
}
