/*
 * Checks the manager's two jobs: publishing its filter under a unique name and class so that a
 * graph can take it, and running a band-pass stage over PCM blocks. The sound checks feed
 * generated sines straight to the stage and compare loudness, so no graph has to run for them.
 */
#include "playback/graph/TdcdspManager.h"
#include "playback/graph/TdcdspBandPass.h"

#include "platform/dshow/ClassTable.h"
#include "platform/filters/SystemFilters.h"
#include "playback/graph/FilterLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
ComPtr<IFilterGraph> newFilterGraph() {
  ComPtr<IFilterGraph> graph;
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph,
                   graph.putVoid());
  return graph;
}

// Mono 16-bit sine at 44.1 kHz.
std::vector<int16_t> sine(double hz, int frames) {
  std::vector<int16_t> pcm(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    pcm[size_t(i)] = int16_t(16000 * std::sin(2 * M_PI * hz * i / 44100));
  return pcm;
}

// Loudness from sample from onward, which lets a caller leave out the filter's settling time. from
// must be below the size, because the mean divides by the samples that remain.
double rms(const std::vector<int16_t> &pcm, size_t from) {
  double sum = 0;
  for (size_t i = from; i < pcm.size(); ++i) sum += double(pcm[i]) * pcm[i];
  return std::sqrt(sum / double(pcm.size() - from));
}

// One 16-bit channel takes 2 bytes a frame, so a second takes 44100 x 2 = 88200 bytes.
const WAVEFORMATEX kMono{WAVE_FORMAT_PCM, 1, 44100, 88200, 2, 16, 0};
}  // namespace

TEST(TdcdspManager, NamesItsPartsUniquelyAndJoinsTheGraph) {
  RegisterSystemFilters();
  TdcdspManager first, second;
  EXPECT_TRUE(first.FilterName().startsWith("FDDdFtr"));
  EXPECT_TRUE(first.BandPass()->Name().startsWith("FBandft"));
  // Both prefixes are 7 characters long; what follows them is the part that the filter and its
  // band-pass share and that differs between managers.
  EXPECT_EQ(first.FilterName().mid(7), first.BandPass()->Name().mid(7));
  EXPECT_NE(first.FilterName(), second.FilterName());
  EXPECT_NE(first.BandPass()->Name(), second.BandPass()->Name());
  CLSID clsid{};
  EXPECT_EQ(first.GetFilterClassId(&clsid), S_OK);
  ComPtr<IBaseFilter> probe;
  // The class id has to work with the ordinary CoCreateInstance, not only through the manager.
  EXPECT_EQ(
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, probe.putVoid()),
      S_OK);

  ComPtr<IFilterGraph> graph = newFilterGraph();
  EXPECT_EQ(first.AddToGraph(graph.get()), S_OK);
  ComPtr<IBaseFilter> found;
  EXPECT_EQ(graph->FindFilterByName(first.FilterName().toStdU16String().c_str(), found.put()),
            S_OK);
  EXPECT_EQ(first.RemoveFromGraph(graph.get()), S_OK);
  EXPECT_NE(graph->FindFilterByName(first.FilterName().toStdU16String().c_str(), found.put()),
            S_OK);
  EXPECT_EQ(first.AddToGraph(nullptr), E_POINTER);
}

TEST(TdcdspManager, BandPassFiltersBlocksInPlaceAndStartsOverOnReset) {
  TdcdspManager manager;
  TdcdspBandPass *stage = manager.BandPass();
  // 4410 frames are 100 ms. Against the 1500 to 2000 Hz band set below, 200 Hz lies outside and
  // 1700 Hz inside.
  const std::vector<int16_t> low = sine(200, 4410), inBand = sine(1700, 4410);

  std::vector<int16_t> block = low;
  stage->PCMData(block.data(), long(block.size()), &kMono);
  EXPECT_EQ(block, low);  // off by default

  stage->SetBandPass(true, 1500, 2000);
  block = low;
  stage->PCMData(block.data(), long(block.size()), &kMono);
  // The first 1000 samples, about 23 ms, are skipped because the filter is still settling there.
  EXPECT_LT(rms(block, 1000), rms(low, 1000) / 10);
  block = inBand;
  stage->PCMData(block.data(), long(block.size()), &kMono);
  EXPECT_GT(rms(block, 1000), rms(inBand, 1000) / 2);

  // After a format change or a flush the history is gone: the same block gives
  // the same result as on a fresh stage.
  TdcdspManager fresh;
  fresh.BandPass()->SetBandPass(true, 1500, 2000);
  std::vector<int16_t> expected = low;
  fresh.BandPass()->PCMData(expected.data(), long(expected.size()), &kMono);
  // The stage has already filtered other blocks, so any history left over would change the first
  // samples. The band is not set again after the reset, so both kinds of reset must clear the
  // history but keep the band.
  const auto afterReset = [&](bool formatChange) {
    if (formatChange)
      stage->MediaTypeChanged(&kMono);
    else
      stage->Flush();
    std::vector<int16_t> out = low;
    stage->PCMData(out.data(), long(out.size()), &kMono);
    return out;
  };
  EXPECT_EQ(afterReset(true), expected);
  EXPECT_EQ(afterReset(false), expected);
}
