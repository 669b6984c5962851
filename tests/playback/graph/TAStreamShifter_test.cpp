/*
 * Checks how the shifter finds a file's audio streams and switches between them, on real graphs
 * built in three ways: by the graph itself, by the player's builder, or by hand with a tee. A test
 * first renders, then calls Scan, and only then reads the mode, names or branches that Scan left
 * in the shifter. Two ways of switching are covered: enabling a stream on a stream-select filter,
 * and stopping the parallel branches that are not wanted.
 */
#include "GraphProbe.h"
#include "support/MediaFixtures.h"

#include "playback/graph/CFGManagerPlayer.h"
#include "playback/graph/GraphRoutines.h"
#include "playback/graph/TAStreamShifter.h"

#include "platform/filters/SystemFilters.h"

#include <gtest/gtest.h>

using namespace GraphProbe;
using MediaFixtures::Media;

namespace {
// Gives each test a new graph and a new shifter, while the system filters are registered once for
// the whole suite.
class StreamShifter : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterSystemFilters(); }
  void SetUp() override { m_graph = newGraph(); }
  void TearDown() override {
    // The order matters: the graph is stopped first, then the shifter drops what it scanned, then
    // the graph goes, and only after that are the filter libraries unloaded.
    ComPtr<IMediaControl> control = m_graph.as<IMediaControl>(IID_IMediaControl);
    control->Stop();
    m_shifter.ClearLists();
    m_graph.reset();
    FreeFilterLibraries();
  }

  void renderWithGraph(Media media) {
    ASSERT_TRUE(SUCCEEDED(
        m_graph->RenderFile(MediaFixtures::file(media).toStdU16String().c_str(), nullptr)));
  }
  void renderWithBuilder(Media media) {
    CFGManagerPlayer builder(kProgramDir, TGnF_appsettings());
    ASSERT_TRUE(
        SUCCEEDED(builder.RenderFileInto(MediaFixtures::file(media), m_graph.get(), QString())));
  }
  // A video's audio through a tee into two renderers: two parallel branches,
  // and a source with two outputs, so no stream-select filter is found.
  void renderTwoBranches() {
    ComPtr<IBaseFilter> source;
    const std::u16string path = MediaFixtures::file(Media::VideoMp4).toStdU16String();
    ASSERT_EQ(m_graph->AddSourceFilter(path.c_str(), u"Source", source.put()), S_OK);
    ComPtr<IPin> audio;
    ASSERT_EQ(FindPinByName(source.get(), PINDIR_OUTPUT, "Audio", &audio), S_OK);
    ComPtr<IBaseFilter> tee;
    ASSERT_TRUE(SUCCEEDED(AddFilterByClsid(m_graph.get(), CLSID_InfTee, "Tee", &tee)));
    ASSERT_EQ(ConnectPinToFilter(m_graph.get(), audio.get(), tee.get()), S_OK);
    for (int i = 0; i < 2; ++i) {
      ComPtr<IPin> in, out;
      AddNullRendererInput(m_graph.get(), &in);
      // The Infinite Pin Tee grows another output once its free one is connected, so the same
      // request gives a fresh pin in both rounds.
      ASSERT_EQ(FindPin(tee.get(), PINDIR_OUTPUT, 0, false, &out), S_OK);
      ASSERT_EQ(ConnectPins(m_graph.get(), out.get(), in.get()), S_OK);
    }
  }

  ComPtr<IFilterGraph2> m_graph;
  TAStreamShifter m_shifter;
};

// Joins index and name, as in "1:Audio 2 (deu)", so one list comparison checks both along with the
// order.
QStringList names(const std::vector<TAStreamShifter::NamedStream> &streams) {
  QStringList out;
  for (const auto &s : streams) out << QStringLiteral("%1:%2").arg(s.index).arg(s.name);
  return out;
}

TEST_F(StreamShifter, ScanFindsTheModeAndNames) {
  struct Row {
    const char *name;
    Media media;
    bool builder;  // through the graph builder (a reader and a splitter) or the graph's own
    TAStreamShifter::Mode mode;
    int count;
    QStringList displayNames;
  };
  const QStringList twoStreams = {"Audio 1 (eng)", "Audio 2 (deu)"};
  const Row rows[] = {
      {"stream select on the source", Media::TwoAudioMka, false, TAStreamShifter::kStreamSelect, 2,
       twoStreams},
      {"stream select after the source", Media::TwoAudioMkv, true, TAStreamShifter::kStreamSelect,
       2, twoStreams},
      {"one audio stream", Media::TonesMp3Cbr, false, TAStreamShifter::kNothingToChoose, 1, {""}},
      {"no audio", Media::VideoOnlyMp4, false, TAStreamShifter::kNothingToChoose, 0, {}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // Each row needs an empty graph, or the filters of the row before would be scanned too. The
    // shifter is shared on purpose: the later rows expect 1 and 0 streams after a row with 2, so
    // Scan has to replace its old results.
    m_graph = newGraph();
    if (row.builder)
      renderWithBuilder(row.media);
    else
      renderWithGraph(row.media);
    m_shifter.Scan(m_graph.get(), 1);
    EXPECT_EQ(m_shifter.CurrentMode(), row.mode);
    EXPECT_EQ(m_shifter.StreamCount(), row.count);
    // One lone stream still gives one entry with an empty name, while a file without audio gives
    // an empty list.
    EXPECT_EQ(m_shifter.DisplayNames(), row.displayNames);
    // The number passed to Scan is kept as the chosen stream even in the rows with one stream or
    // none, where index 1 does not exist.
    EXPECT_EQ(m_shifter.ChosenStream(), 1);
    EXPECT_FALSE(m_shifter.IsBranchMode());
    EXPECT_TRUE(m_shifter.Branches().empty());
  }
}

TEST_F(StreamShifter, SelectStreamEnablesTheChosenAudioStream) {
  renderWithBuilder(Media::TwoAudioMkv);
  m_shifter.Scan(m_graph.get(), 0);
  ASSERT_EQ(m_shifter.CurrentMode(), TAStreamShifter::kStreamSelect);
  EXPECT_EQ(names(m_shifter.AudioNames()), QStringList({"0:Audio 1 (eng)", "1:Audio 2 (deu)"}));

  // Indexes count from 0, so 1 means "Audio 2 (deu)".
  EXPECT_TRUE(m_shifter.SelectStream(1));
  EXPECT_EQ(m_shifter.ChosenStream(), 1);
  ComPtr<IBaseFilter> splitter;
  // The state is read from the splitter itself, so the check does not rest on the shifter's own
  // record of its choice.
  ASSERT_TRUE(FilterAfterSource(m_graph.get(), &splitter));
  auto select = splitter.as<IAMStreamSelect>(IID_IAMStreamSelect);
  uint32_t flags = 0;
  ASSERT_EQ(select->Info(1, nullptr, &flags, nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
  // Either flag is enough, because the mask test is true when at least one of the two bits is set.
  EXPECT_TRUE(flags & (AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE));

  // With streams 0 and 1, index 2 is the first one past the end; it and a negative index are
  // refused.
  EXPECT_FALSE(m_shifter.SelectStream(2));
  EXPECT_FALSE(m_shifter.SelectStream(-1));
  EXPECT_FALSE(m_shifter.BranchReady(0));  // not branch mode
}

TEST_F(StreamShifter, SelectStreamFailsWithoutAStreamSelectFilter) {
  renderTwoBranches();
  m_shifter.Scan(m_graph.get(), 0);
  // Index 0 exists here as a branch, yet SelectStream refuses it: it works only through a
  // stream-select filter.
  EXPECT_FALSE(m_shifter.SelectStream(0));
  EXPECT_FALSE(m_shifter.HasStreamPins());
  EXPECT_FALSE(m_shifter.SwitchToStream(0));
}

TEST_F(StreamShifter, ParallelBranchesAreChosenByStoppingTheOthers) {
  renderTwoBranches();
  m_shifter.Scan(m_graph.get(), 0);
  ASSERT_EQ(m_shifter.CurrentMode(), TAStreamShifter::kBranches);
  EXPECT_TRUE(m_shifter.IsBranchMode());
  EXPECT_EQ(m_shifter.StreamCount(), 2);
  EXPECT_EQ(m_shifter.DisplayNames(), QStringList({"", ""}));
  // The graph lists its newest filter first; branches are taken from the end.
  ASSERT_EQ(m_shifter.Branches().size(), 2u);
  // "Null Render" was added first and so stands nearer the end of the graph's list, which makes it
  // branch 0.
  EXPECT_EQ(FilterNameOf(m_shifter.Branches()[0].get()), "Null Render");
  EXPECT_EQ(FilterNameOf(m_shifter.Branches()[1].get()), "Null Render 1");

  EXPECT_FALSE(m_shifter.BranchReady(0));  // stopped graph
  ComPtr<IMediaControl> control = m_graph.as<IMediaControl>(IID_IMediaControl);
  // Run may return S_FALSE while the graph is still on its way to running, so any success code is
  // accepted.
  ASSERT_TRUE(SUCCEEDED(control->Run()));
  EXPECT_TRUE(m_shifter.BranchReady(0));
  EXPECT_TRUE(m_shifter.BranchReady(1));
  // Keeps branch 1 and stops branch 0, so readiness tells the chosen branch from the muted one.
  // Index 2 has no branch and is never ready.
  m_shifter.MuteOtherBranches(1);
  EXPECT_FALSE(m_shifter.BranchReady(0));
  EXPECT_TRUE(m_shifter.BranchReady(1));
  EXPECT_FALSE(m_shifter.BranchReady(2));
}

TEST_F(StreamShifter, ClearListsForgetsTheLastFile) {
  renderWithBuilder(Media::TwoAudioMkv);
  m_shifter.Scan(m_graph.get(), 0);
  m_shifter.ClearLists();
  EXPECT_TRUE(m_shifter.AudioNames().empty());
  EXPECT_TRUE(m_shifter.DisplayNames().isEmpty());
  EXPECT_EQ(m_shifter.CurrentMode(), TAStreamShifter::kNothingToChoose);
  // The rendered graph is still there, but without a new Scan the shifter has no stream to select.
  EXPECT_FALSE(m_shifter.SelectStream(0));
}

}  // namespace
