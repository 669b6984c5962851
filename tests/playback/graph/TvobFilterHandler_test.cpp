/*
 * Checks the swap of the splitter in a rendered VOB graph for the Mpeg Splitter, with its
 * neighbours connected as before. The failing cases are an empty graph and a program folder
 * without the splitter file, where the handler must return -1, give no filter and leave the graph
 * as it was.
 */
#include "GraphProbe.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include "playback/graph/CFGManagerPlayer.h"
#include "playback/graph/FilterFolders.h"
#include "playback/graph/GraphRoutines.h"
#include "playback/graph/TvobFilterHandler.h"

#include "platform/filters/SystemFilters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace GraphProbe;
using MediaFixtures::Media;

namespace {
class VobFilterHandler : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterSystemFilters(); }
  void SetUp() override { m_graph = newGraph(); }
  void TearDown() override {
    // The program folder is a global setting that outlives the test, so it is put back in case a
    // test pointed it elsewhere.
    SetFilterProgramFolder(kProgramDir);
    m_graph.reset();
    FreeFilterLibraries();
  }
  void render(Media media) {
    CFGManagerPlayer builder(kProgramDir, TGnF_appsettings());
    ASSERT_TRUE(
        SUCCEEDED(builder.RenderFileInto(MediaFixtures::file(media), m_graph.get(), QString())));
  }

  ComPtr<IFilterGraph2> m_graph;
  TvobFilterHandler m_handler;
};

TEST_F(VobFilterHandler, ReplacesTheSplitterAndReconnectsItsNeighbours) {
  render(Media::VideoVob);
  ComPtr<IBaseFilter> source, old;
  ASSERT_TRUE(FindConnectedSourceFilter(m_graph.get(), &source));
  ASSERT_TRUE(FilterAfterSource(m_graph.get(), &old));
  // These are the neighbours' pins, taken before the swap so that they can be compared with the
  // new splitter's peers.
  ComPtr<IPin> inputPeer, audioPeer, otherPeer;
  GetFilterPeers(old.get(), &inputPeer, &audioPeer, &otherPeer);
  ASSERT_TRUE(audioPeer);

  ComPtr<IBaseFilter> splitter;
  EXPECT_EQ(m_handler.BuildChain(m_graph.get(), true, &splitter), 0);
  ASSERT_TRUE(splitter);
  EXPECT_NE(splitter.get(), old.get());
  EXPECT_EQ(FilterNameOf(splitter.get()), "Mpeg Splitter");
  EXPECT_FALSE(filterNames(m_graph.get()).contains(FilterNameOf(old.get())));
  ComPtr<IPin> newInput, newAudio, newOther;
  GetFilterPeers(splitter.get(), &newInput, &newAudio, &newOther);
  // Comparing pins is stricter than comparing filters: the new splitter must reach the very same
  // pins. The third peer may be empty, and then it must be empty afterwards too.
  EXPECT_EQ(newInput.get(), inputPeer.get());
  EXPECT_EQ(newAudio.get(), audioPeer.get());
  EXPECT_EQ(newOther.get(), otherPeer.get());

  // An Mpeg Splitter already there is handed back as it is.
  ComPtr<IBaseFilter> again;
  EXPECT_EQ(m_handler.BuildChain(m_graph.get(), true, &again), 0);
  EXPECT_EQ(again.get(), splitter.get());
}

TEST_F(VobFilterHandler, FailsWithoutASourceOrAFilterAfterIt) {
  ComPtr<IBaseFilter> splitter;
  // The graph is still empty, and the result is the same for both values of the flag.
  EXPECT_EQ(m_handler.BuildChain(m_graph.get(), true, &splitter), -1);
  EXPECT_EQ(m_handler.BuildChain(m_graph.get(), false, &splitter), -1);
  EXPECT_FALSE(splitter);
}

TEST_F(VobFilterHandler, MissingSplitterFileIsNamedInAMessageAndTheGraphKept) {
  render(Media::VideoVob);
  const QStringList before = filterNames(m_graph.get());
  QTemporaryDir emptyProgram;
  SetFilterProgramFolder(emptyProgram.path());
  // Has to exist before BuildChain runs, so that the message is recorded here.
  ScriptedMessageBox box;
  ComPtr<IBaseFilter> splitter;
  EXPECT_EQ(m_handler.BuildChain(m_graph.get(), true, &splitter), -1);
  EXPECT_FALSE(splitter);
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_TRUE(box.shown()[0].text.contains("\"MpegSplitter.ax\""));
  EXPECT_EQ(filterNames(m_graph.get()), before);
  ComPtr<IBaseFilter> source;
  // The list of names would not show a broken connection, so the source is also checked to be
  // still connected.
  EXPECT_TRUE(FindConnectedSourceFilter(m_graph.get(), &source));
}

}  // namespace
