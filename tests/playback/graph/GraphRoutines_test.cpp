/*
 * Exercises the free functions that find, join and cut filters, on real graphs made from fixture
 * media. The fixture gives each test a new graph, and its helpers build the starting positions: a
 * video source with only its audio rendered, a tee with two ended outputs, or an MKV rendered
 * through the builder. The tests then change the graph and read it back as filter names and
 * pin>peer links. Null renderers are numbered as they are added, so the expected names depend on
 * the order of the calls.
 */
#include "GraphProbe.h"
#include "support/MediaFixtures.h"

#include "playback/graph/CFGManagerPlayer.h"
#include "playback/graph/GraphRoutines.h"

#include "platform/filters/SystemFilters.h"

#include <gtest/gtest.h>

using namespace GraphProbe;
using MediaFixtures::Media;

namespace {
QStringList sorted(QStringList names) {
  names.sort();
  return names;
}

class GraphRoutines : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterSystemFilters(); }
  void SetUp() override { m_graph = newGraph(); }
  void TearDown() override {
    // The graph goes first: it holds filters whose code lives in the libraries freed next.
    m_graph.reset();
    FreeFilterLibraries();
  }

  // The system file source of a media file ("Video" and "Audio" outputs for a video).
  ComPtr<IBaseFilter> addSource(Media media) {
    ComPtr<IBaseFilter> source;
    const std::u16string path = MediaFixtures::file(media).toStdU16String();
    EXPECT_EQ(m_graph->AddSourceFilter(path.c_str(), u"Source", source.put()), S_OK);
    return source;
  }
  // Outputs are searched first, so a name used in both directions gives the output. The result is
  // null when neither direction has it.
  ComPtr<IPin> pin(IBaseFilter *filter, const char *name) {
    ComPtr<IPin> p;
    FindPinByName(filter, PINDIR_OUTPUT, QLatin1String(name), &p);
    if (!p) FindPinByName(filter, PINDIR_INPUT, QLatin1String(name), &p);
    return p;
  }
  // Source (video) whose audio alone is rendered: Audio > decoder > renderer.
  ComPtr<IBaseFilter> videoSourceWithAudioRendered() {
    // Leaves Video free on purpose, so that a test can see what happens to a free output next to a
    // connected one.
    ComPtr<IBaseFilter> source = addSource(Media::VideoMp4);
    EXPECT_EQ(m_graph->Render(pin(source.get(), "Audio").get()), S_OK);
    return source;
  }
  // Source (video) whose audio feeds a tee with two null renderers.
  ComPtr<IBaseFilter> teeWithTwoNullRenderers() {
    ComPtr<IBaseFilter> source = addSource(Media::VideoMp4);
    ComPtr<IBaseFilter> tee;
    EXPECT_TRUE(SUCCEEDED(AddFilterByClsid(m_graph.get(), CLSID_InfTee, "Tee", &tee)));
    EXPECT_EQ(ConnectPinToFilter(m_graph.get(), pin(source.get(), "Audio").get(), tee.get()), S_OK);
    for (int i = 0; i < 2; ++i) {
      ComPtr<IPin> in;
      AddNullRendererInput(m_graph.get(), &in);
      ComPtr<IPin> out;
      // Asks for the first free output. The tee offers a new one once the last is connected, so
      // this finds Output1, then Output2, and the tee ends with Output3 free.
      EXPECT_EQ(FindPin(tee.get(), PINDIR_OUTPUT, 0, false, &out), S_OK);
      EXPECT_EQ(ConnectPins(m_graph.get(), out.get(), in.get()), S_OK);
    }
    return tee;
  }
  // Through the builder: the system file reader, then a splitter and decoders.
  void renderMkvThroughTheBuilder() {
    CFGManagerPlayer builder(kProgramDir, TGnF_appsettings());
    // A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(SUCCEEDED(
        builder.RenderFileInto(MediaFixtures::file(Media::VideoMkv), m_graph.get(), QString())));
  }

  ComPtr<IFilterGraph2> m_graph;
};

TEST_F(GraphRoutines, FindPinCountsOnlyPinsInTheAskedState) {
  ComPtr<IBaseFilter> tee = teeWithTwoNullRenderers();
  struct Row {
    PIN_DIRECTION dir;
    int n;
    bool connected;
    HRESULT result;
    const char *pin;
  };
  // n counts from 0 within the pins of the asked direction and state. With Output1 and Output2
  // connected and Output3 free, n 0 among the free outputs is Output3, and n 1 does not exist.
  const Row rows[] = {
      {PINDIR_OUTPUT, 0, true, S_OK, "Output1"},  {PINDIR_OUTPUT, 1, true, S_OK, "Output2"},
      {PINDIR_OUTPUT, 0, false, S_OK, "Output3"}, {PINDIR_OUTPUT, 1, false, E_FAIL, ""},
      {PINDIR_INPUT, 0, true, S_OK, "Input"},     {PINDIR_INPUT, 0, false, E_FAIL, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.dir << " " << row.n << " " << row.connected);
    ComPtr<IPin> found;
    EXPECT_EQ(FindPin(tee.get(), row.dir, row.n, row.connected, &found), row.result);
    EXPECT_EQ(QueryPinName(found.get()), QLatin1String(row.pin));
  }
  ComPtr<IPin> none;
  // A null filter answers E_POINTER, apart from the E_FAIL for a pin that does not exist.
  EXPECT_EQ(FindPin(nullptr, PINDIR_INPUT, 0, false, &none), E_POINTER);
}

TEST_F(GraphRoutines, FindPinByNameIgnoresCaseAndAnswersMinusOneWhenMissing) {
  ComPtr<IBaseFilter> source = addSource(Media::VideoMp4);
  struct Row {
    PIN_DIRECTION dir;
    const char *name;
    HRESULT result;
    const char *pin;
  };
  const Row rows[] = {
      {PINDIR_OUTPUT, "video", S_OK, "Video"},
      {PINDIR_OUTPUT, "AUDIO", S_OK, "Audio"},
      {PINDIR_OUTPUT, "Subtitle", kPinNotFound, ""},
      {PINDIR_INPUT, "Audio", kPinNotFound, ""},  // the direction must match too
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ComPtr<IPin> found;
    EXPECT_EQ(FindPinByName(source.get(), row.dir, QLatin1String(row.name), &found), row.result);
    EXPECT_EQ(QueryPinName(found.get()), QLatin1String(row.pin));
  }
}

TEST_F(GraphRoutines, SplitterOutputsAreClassifiedByTheirOfferedTypes) {
  ComPtr<IBaseFilter> source = addSource(Media::VideoMp4);
  ComPtr<IPin> audio, video;
  // Here 0 comes with both outputs found, so it must not be read as false.
  EXPECT_EQ(FindSplitterOutputs(source.get(), &audio, &video), 0);
  EXPECT_EQ(QueryPinName(audio.get()), "Audio");
  EXPECT_EQ(QueryPinName(video.get()), "Video");

  ComPtr<IPin> audioTarget, videoTarget;
  // A second filter of the same name gets a number, so the later one becomes Null Render 1. The
  // audio target is added first, which explains the names in the links below.
  AddNullRendererInput(m_graph.get(), &audioTarget);
  AddNullRendererInput(m_graph.get(), &videoTarget);
  EXPECT_TRUE(
      ConnectSplitterOutputs(m_graph.get(), source.get(), audioTarget.get(), videoTarget.get()));
  EXPECT_EQ(pinLinks(source.get()),
            QStringList({"Video>Null Render 1.In", "Audio>Null Render.In"}));
  EXPECT_TRUE(PinCarriesAudio(audio.get()));
  EXPECT_FALSE(PinCarriesAudio(video.get()));
  EXPECT_FALSE(PinCarriesAudio(nullptr));
  EXPECT_FALSE(ConnectSplitterOutputs(m_graph.get(), nullptr, nullptr, nullptr));
}

TEST_F(GraphRoutines, DisconnectFilterPinsFreesBothEndsAndRemovesTheFilter) {
  ComPtr<IBaseFilter> source = videoSourceWithAudioRendered();
  ComPtr<IBaseFilter> decoder = filterNamed(m_graph.get(), "Audio Decoder");
  ComPtr<IBaseFilter> renderer = filterNamed(m_graph.get(), "Audio Renderer");
  ASSERT_TRUE(decoder && renderer);
  // The test holds its own reference to the decoder, so the decoder's pins can still be read after
  // the graph has let it go.
  EXPECT_EQ(DisconnectFilterPins(m_graph.get(), decoder.get()), S_OK);
  EXPECT_EQ(sorted(filterNames(m_graph.get())), QStringList({"Audio Renderer", "Source"}));
  EXPECT_EQ(pinLinks(source.get()), QStringList({"Video>-", "Audio>-"}));
  EXPECT_EQ(pinLinks(renderer.get()), QStringList({"In>-"}));
  EXPECT_EQ(pinLinks(decoder.get()), QStringList({"In>-", "Out>-"}));

  // A filter without connections still goes.
  EXPECT_EQ(DisconnectFilterPins(m_graph.get(), renderer.get()), S_OK);
  EXPECT_EQ(filterNames(m_graph.get()), QStringList({"Source"}));
  // S_FALSE is a success code, so SUCCEEDED() would not notice a null argument.
  EXPECT_EQ(DisconnectFilterPins(nullptr, source.get()), S_FALSE);
  EXPECT_EQ(DisconnectFilterPins(m_graph.get(), nullptr), S_FALSE);
}

TEST_F(GraphRoutines, DisconnectDownstreamKeepsTheSplitterWithItsOutputsEnded) {
  ComPtr<IBaseFilter> source = videoSourceWithAudioRendered();
  ComPtr<IBaseFilter> decoder = filterNamed(m_graph.get(), "Audio Decoder");
  // The cut is made at the decoder's input; its link to the renderer stays. The filter before it
  // has two outputs, so it is kept and both outputs are ended, the freed audio one first, as the
  // names Null Render and Null Render 1 show.
  EXPECT_TRUE(SUCCEEDED(DisconnectDownstream(m_graph.get(), decoder.get())));
  // The freed audio output and the free video output end in null renderers.
  EXPECT_EQ(pinLinks(source.get()),
            QStringList({"Video>Null Render 1.In", "Audio>Null Render.In"}));
  EXPECT_EQ(pinLinks(decoder.get()), QStringList({"In>-", "Out>Audio Renderer.In"}));
  EXPECT_EQ(
      sorted(filterNames(m_graph.get())),
      QStringList({"Audio Decoder", "Audio Renderer", "Null Render", "Null Render 1", "Source"}));
}

TEST_F(GraphRoutines, DisconnectDownstreamRemovesASingleOutputChain) {
  renderMkvThroughTheBuilder();
  ComPtr<IBaseFilter> source, splitter;
  ASSERT_TRUE(FindConnectedSourceFilter(m_graph.get(), &source));
  ASSERT_TRUE(FilterAfterSource(m_graph.get(), &splitter));
  const QString sourceName = FilterNameOf(source.get());
  // The filter before the splitter is a reader with one output, so the cut removes it instead of
  // ending its output. The splitter remains.
  EXPECT_TRUE(SUCCEEDED(DisconnectDownstream(m_graph.get(), splitter.get())));
  // filterNames() cuts the file-name suffix, so the same cut is needed here; with the full name
  // this check could pass while the reader is still in the graph.
  EXPECT_FALSE(filterNames(m_graph.get()).contains(sourceName.section(" , ", 0, 0)));
  EXPECT_TRUE(filterNames(m_graph.get()).contains(FilterNameOf(splitter.get())));
  EXPECT_FALSE(HasConnectedPin(source.get()));
}

TEST_F(GraphRoutines, SourceAndTheFilterAfterItAreFoundThroughTheirConnections) {
  // A file source with two outputs is no "source" here; the builder's reader is.
  videoSourceWithAudioRendered();
  ComPtr<IBaseFilter> found;
  EXPECT_FALSE(FindConnectedSourceFilter(m_graph.get(), &found));
  EXPECT_FALSE(FilterAfterSource(m_graph.get(), &found));

  m_graph = newGraph();
  renderMkvThroughTheBuilder();
  ComPtr<IBaseFilter> source, after;
  ASSERT_TRUE(FindConnectedSourceFilter(m_graph.get(), &source));
  ASSERT_TRUE(FilterAfterSource(m_graph.get(), &after));
  EXPECT_EQ(pinLinks(source.get()),
            QStringList({"Output>" + FilterNameOf(after.get()) + ".Input"}));

  // The peers are pins on the neighbours, not on the splitter: one on the reader, one on the audio
  // decoder and one on the filter at the other output. GetPinFilter turns each into its owner.
  ComPtr<IPin> inputPeer, audioPeer, otherPeer;
  GetFilterPeers(after.get(), &inputPeer, &audioPeer, &otherPeer);
  ComPtr<IBaseFilter> owner;
  ASSERT_TRUE(GetPinFilter(inputPeer.get(), &owner));
  EXPECT_EQ(owner.get(), source.get());
  EXPECT_TRUE(GetPinFilter(audioPeer.get(), &owner));
  EXPECT_EQ(FilterNameOf(owner.get()), "GnF_ffdshow Audio Decoder");
  EXPECT_TRUE(GetPinFilter(otherPeer.get(), &owner));
  EXPECT_TRUE(FilterNameOf(owner.get()).contains("Video"));
}

TEST_F(GraphRoutines, TerminateFreeOutputsEndsOnlyFreeOutputs) {
  ComPtr<IBaseFilter> source = videoSourceWithAudioRendered();
  // Audio already leads to the decoder and is left alone; only Video gets a renderer.
  EXPECT_EQ(TerminateFreeOutputs(m_graph.get(), source.get()), S_OK);
  EXPECT_EQ(pinLinks(source.get()),
            QStringList({"Video>Null Render.In", "Audio>Audio Decoder.In"}));
  // Nothing left to end: no renderer is added.
  TerminateFreeOutputs(m_graph.get(), source.get());
  EXPECT_EQ(filterNames(m_graph.get()).count("Null Render"), 1);
}

TEST_F(GraphRoutines, GraphHasVideoWhenTheNamedWindowIsConnected) {
  ASSERT_TRUE(SUCCEEDED(
      m_graph->RenderFile(MediaFixtures::file(Media::VideoMp4).toStdU16String().c_str(), nullptr)));
  EXPECT_TRUE(GraphHasVideo(m_graph.get(), "Video Renderer"));
  EXPECT_FALSE(GraphHasVideo(m_graph.get(), "No Such Window"));

  m_graph = newGraph();
  videoSourceWithAudioRendered();
  ComPtr<IBaseFilter> window;
  // The window is in the graph but nothing feeds it, so the name alone does not count as video.
  AddFilterByClsid(m_graph.get(), CLSID_VideoRenderer, "Video Renderer", &window);
  EXPECT_FALSE(GraphHasVideo(m_graph.get(), "Video Renderer"));
}

TEST_F(GraphRoutines, FiltersAreMadeByClassIdAndJoined) {
  const GUID unknown = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
  EXPECT_TRUE(CanCreateFilter(CLSID_NullRenderer));
  EXPECT_FALSE(CanCreateFilter(unknown));
  ComPtr<IBaseFilter> filter;
  EXPECT_TRUE(FAILED(AddFilterByClsid(m_graph.get(), unknown, "Nothing", &filter)));
  EXPECT_FALSE(filter);
  EXPECT_TRUE(filterNames(m_graph.get()).isEmpty());

  ComPtr<IBaseFilter> source = addSource(Media::TonesWav);
  ComPtr<IBaseFilter> renderer;
  ASSERT_EQ(AddFilterByClsid(m_graph.get(), CLSID_NullRenderer, "Sink", &renderer), S_OK);
  EXPECT_EQ(ConnectFilters(m_graph.get(), source.get(), renderer.get()), S_OK);
  EXPECT_EQ(ConnectFilters(m_graph.get(), source.get(), renderer.get()), E_FAIL);  // no free pin

  ComPtr<IPin> peer;
  // Two routes to one connection, from the filter and from its named pin; both must arrive at the
  // same pin of the renderer.
  EXPECT_EQ(GetFirstPinPeer(source.get(), &peer), S_OK);
  ComPtr<IBaseFilter> owner;
  ComPtr<IPin> peerPin;
  EXPECT_TRUE(GetPeerFilter(pin(source.get(), "Audio").get(), &owner, &peerPin));
  EXPECT_EQ(owner.get(), renderer.get());
  EXPECT_EQ(peerPin.get(), peer.get());
  EXPECT_TRUE(PinHasPeer(peerPin.get()));
  // owner still holds the renderer from the call above, so this shows that a failed call clears
  // it.
  EXPECT_FALSE(GetPeerFilter(nullptr, &owner, &peerPin));
  EXPECT_FALSE(owner);
}

}  // namespace
