#include "GraphProbe.h"
#include "support/MediaFixtures.h"

#include "playback/graph/FilterFolders.h"
#include "playback/graph/TvobFtHandle_green.h"

#include "platform/dshow/ClassTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace GraphProbe;

namespace {
constexpr CLSID kSubtitleFilter = {
    0x93A22E7A, 0x5091, 0x45EF, {0xBA, 0x61, 0x6D, 0xA2, 0x61, 0x56, 0xA5, 0xD0}};

// A program folder whose "system/directx/" holds the DVD chain's files we can
// serve: the splitter and the MPEG-2 decoder, but no VTS reader.
class DvdChain : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString directx = m_program.filePath("system/directx/");
    ASSERT_TRUE(QDir().mkpath(directx));
    for (const char *file : {"MpegSplitter.ax", "Mpeg2DecFilter.ax", "VSFilter.dll"})
      ASSERT_TRUE(QFile::link(kFilterFile, directx + file));
    SetFilterProgramFolder(m_program.path());
  }
  void TearDown() override { SetFilterProgramFolder(QStringLiteral(SONVERA_PROGRAM_DIR)); }

  QTemporaryDir m_program;
};

TEST(VsSubName, NumbersTheSubtitleFilters) {
  EXPECT_EQ(VsSubName(1), "VsSub1");
  EXPECT_EQ(VsSubName(2), "VsSub2");
}

TEST_F(DvdChain, WithoutItsReaderTheChainStopsBeforeAddingAnything) {
  TvobFtHandle_green chain;
  EXPECT_FALSE(chain.SubtitleFilterRegistered());
  ComPtr<IFilterGraph2> graph = newGraph();
  const QString vob = MediaFixtures::file(MediaFixtures::Media::VideoVob);
  EXPECT_EQ(chain.BuildChain(graph.get(), vob), 0);
  EXPECT_TRUE(filterNames(graph.get()).isEmpty());
  EXPECT_TRUE(chain.HasSubtitleFactories());
}

// The answer is kept for the run, so it is asked in a fresh process of its own
// (re-executed by the death-test machinery) where the class is registered first.
TEST_F(DvdChain, RegisteredSubtitleFilterNeedsNoFactory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto buildWithRegisteredFilter = [] {
    RegisterSystemClass({kSubtitleFilter, u"DirectVobSub", SystemClass::Other, 0, {}, [] {
                           IUnknown *filter = nullptr;
                           CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IUnknown, reinterpret_cast<void **>(&filter));
                           return filter;
                         }});
    TvobFtHandle_green chain;
    ComPtr<IFilterGraph2> graph = newGraph();
    chain.BuildChain(graph.get(), MediaFixtures::file(MediaFixtures::Media::VideoVob));
    std::exit(chain.SubtitleFilterRegistered() && !chain.HasSubtitleFactories() ? 0 : 1);
  };
  EXPECT_EXIT(buildWithRegisteredFilter(), testing::ExitedWithCode(0), "");
}

}  // namespace
