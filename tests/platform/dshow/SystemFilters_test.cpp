/*
 * Runs a tee, a WAV writer and an MPEG audio splitter inside real filter graphs and checks what
 * comes out of them. DecodedChain joins a source and a decoder to the filter under test, and
 * Branch hangs a sample grabber and a null renderer on an output pin so that the PCM passing there
 * can be compared. The head filter has to be connected before a branch can use its outputs, and
 * collected PCM is read only once the graph has reported EC_COMPLETE. The splitter test wires its
 * graph by hand, since its source is an async reader that delivers raw file bytes.
 */
#include "GraphTestKit.h"
#include "support/MediaFixtures.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/FilterLibrary.h"
#include "platform/filters/FilterClasses.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using MediaFixtures::Media;

namespace {
// The result code is dropped, so a class that cannot be created shows up as an empty pointer,
// which several tests check with ASSERT_TRUE before going on.
ComPtr<IBaseFilter> make(const CLSID &clsid) {
  ComPtr<IBaseFilter> f;
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, f.putVoid());
  return f;
}

// An unknown name gives an empty pointer instead of an error, and the tee test uses that to ask
// whether a pin exists.
ComPtr<IPin> pinNamed(IBaseFilter *filter, const char16_t *name) {
  ComPtr<IPin> pin;
  filter->FindPin(name, pin.put());
  return pin;
}

// Adds source, decoder and the given head filter; connects source -> decoder -> head.
struct DecodedChain {
  ComPtr<IFilterGraph2> graph = NewGraph();
  ComPtr<IBaseFilter> source, decoder;

  HRESULT build(Media media, IBaseFilter *head) {
    // Without a reference clock the graph does not wait for presentation times, so a ten second
    // fixture need not take ten seconds to run.
    graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);
    HRESULT hr = graph->AddSourceFilter(MediaFixtures::file(media).toStdU16String().c_str(),
                                        u"Source", source.put());
    if (FAILED(hr)) return hr;
    decoder = make(CLSID_SnvAudioDecoder);
    // Both filters must be in the graph before their pins can be connected through it.
    graph->AddFilter(decoder.get(), u"Decoder");
    graph->AddFilter(head, u"Head");
    hr = graph->ConnectDirect(pinNamed(source.get(), u"Audio").get(),
                              pinNamed(decoder.get(), u"In").get(), nullptr);
    if (FAILED(hr)) return hr;
    // The head's input is found by direction, not by name, so the same chain serves the tee and
    // the writer whatever they call that pin.
    return graph->ConnectDirect(pinNamed(decoder.get(), u"Out").get(),
                                FindPinByDirection(head, PINDIR_INPUT).get(), nullptr);
  }
  // A timeout after 20 s becomes E_ABORT, so a caller comparing with S_OK sees a stalled graph as
  // a failure. The graph is not stopped here; a test that needs it stopped does so itself.
  HRESULT runToEnd() {
    HRESULT hr = graph.as<IMediaControl>(IID_IMediaControl)->Run();
    if (FAILED(hr)) return hr;
    return WaitForGraphEvent(graph.get(), EC_COMPLETE, 20000) ? S_OK : E_ABORT;
  }
};

struct Branch {
  ComPtr<IBaseFilter> grabber = make(CLSID_SampleGrabber), sink = make(CLSID_NullRenderer);
  ComPtr<PcmCollector> collector = ComPtr<PcmCollector>::adopt(new PcmCollector);
  HRESULT attach(IFilterGraph2 *graph, IPin *from, const char16_t *name) {
    // Mode 0 asks the grabber for SampleCB, which hands over the whole media sample with its
    // times, rather than BufferCB, which passes only a copied buffer.
    grabber.as<ISampleGrabber>(IID_ISampleGrabber)->SetCallback(collector.get(), 0);
    graph->AddFilter(grabber.get(), name);
    // The null renderer ends the branch. The graph signals EC_COMPLETE only after its renderers
    // have seen the end of the stream, so a branch needs one to take part in that.
    graph->AddFilter(sink.get(), nullptr);
    HRESULT hr = graph->ConnectDirect(from, pinNamed(grabber.get(), u"In").get(), nullptr);
    if (FAILED(hr)) return hr;
    return graph->ConnectDirect(pinNamed(grabber.get(), u"Out").get(),
                                pinNamed(sink.get(), u"In").get(), nullptr);
  }
};
}  // namespace

TEST(InfTee, EveryBranchGetsTheWholeStream) {
  ComPtr<IBaseFilter> tee = make(CLSID_InfTee);
  ASSERT_TRUE(tee);
  DecodedChain chain;
  ASSERT_EQ(chain.build(Media::TonesMp3Cbr, tee.get()), S_OK);
  Branch a, b;
  ASSERT_EQ(a.attach(chain.graph.get(), pinNamed(tee.get(), u"Output1").get(), u"A"), S_OK);
  // A new spare output appears once the first is taken.
  ASSERT_EQ(b.attach(chain.graph.get(), pinNamed(tee.get(), u"Output2").get(), u"B"), S_OK);
  // Output1 and Output2 are connected by now, so the spare pin must have moved on to the third
  // name.
  EXPECT_TRUE(pinNamed(tee.get(), u"Output3"));
  ASSERT_EQ(chain.runToEnd(), S_OK);
  // A 16-bit stereo frame takes 4 bytes, so this asks for more than 9 s of sound. It also keeps
  // the comparison below from passing on two empty buffers.
  EXPECT_GT(a.collector->pcm().size(), 4 * MediaFixtures::kTonesRate * 9);
  EXPECT_EQ(a.collector->pcm(), b.collector->pcm());
}

TEST(WavWriter, WritesTheDecodedStreamAsAWaveFile) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out.wav");
  ComPtr<IBaseFilter> writer = make(CLSID_SnvWavWriter);
  ASSERT_TRUE(writer);
  ASSERT_EQ(writer.as<IFileSinkFilter>(IID_IFileSinkFilter)
                ->SetFileName(out.toStdU16String().c_str(), nullptr),
            S_OK);
  DecodedChain chain;
  ASSERT_EQ(chain.build(Media::TonesWav, writer.get()), S_OK);
  ASSERT_EQ(chain.runToEnd(), S_OK);
  // The file is read only after the stop, when the writer gets no more samples and its length is
  // final.
  ASSERT_EQ(chain.graph.as<IMediaControl>(IID_IMediaControl)->Stop(), S_OK);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // A plain PCM header takes 44 bytes: 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for the
  // data chunk's own header. Anything beyond that is sound.
  ASSERT_GT(bytes.size(), 44);
  EXPECT_EQ(bytes.left(4), "RIFF");
  EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
  // The sample rate is the 32-bit little-endian field at offset 24: 12 bytes of RIFF header, 8 of
  // chunk header, then 2 each for format and channel count.
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 24), quint32(MediaFixtures::kTonesRate));
  // Offset 40 holds the data chunk's length, which has to match the bytes that really follow the
  // header.
  EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 40), quint32(bytes.size() - 44));
  // PCM in, PCM out: the samples are the file's own.
  EXPECT_EQ(bytes.mid(44), MediaFixtures::decodeWithFfmpeg(MediaFixtures::file(Media::TonesWav)));
}

TEST(WavWriter, AFolderThatCannotBeWrittenFailsThePause) {
  ComPtr<IBaseFilter> writer = make(CLSID_SnvWavWriter);
  writer.as<IFileSinkFilter>(IID_IFileSinkFilter)
      ->SetFileName(u"/nonexistent/sonvera/out.wav", nullptr);
  DecodedChain chain;
  // Connecting must still succeed with this path, so the failure is pinned to the pause and not to
  // an earlier step.
  ASSERT_EQ(chain.build(Media::TonesWav, writer.get()), S_OK);
  EXPECT_TRUE(FAILED(chain.graph.as<IMediaControl>(IID_IMediaControl)->Pause()));
}

TEST(Splitter, DemuxesTheStreamOfAnAsyncReader) {
  struct Row {
    const char *name;
    Media media;
    bool accepted;
  };
  const Row rows[] = {{"mp3", Media::TonesMp3Vbr, true},
                      {"ogg is not MPEG audio", Media::TonesOgg, false}};
  // The splitter is created straight from its library file and not through CoCreateInstance. The
  // library is held outside the loop, so it outlives the splitter and graph of each row.
  auto lib = FilterLibrary::load(
      QStringLiteral(SONVERA_PROGRAM_DIR "/system/buildin filters/mpc BI/MpaSplitter.ax"));
  ASSERT_TRUE(lib);
  GUID mpaSplitter;
  GuidFromString(QStringLiteral("{0E9D4BF7-CBCB-46C7-BD80-4EF223A3DC2B}"), &mpaSplitter);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ComPtr<IFilterGraph2> graph = NewGraph();
    graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);
    ComPtr<IBaseFilter> reader = make(CLSID_AsyncReader), splitter;
    ASSERT_TRUE(reader);
    ASSERT_EQ(lib->createInstance(mpaSplitter, IID_IBaseFilter, splitter.putVoid()), S_OK);
    ASSERT_EQ(reader.as<IFileSourceFilter>(IID_IFileSourceFilter)
                  ->Load(MediaFixtures::file(row.media).toStdU16String().c_str(), nullptr),
              S_OK);
    graph->AddFilter(reader.get(), u"Reader");
    graph->AddFilter(splitter.get(), u"Splitter");
    const HRESULT hr = graph->ConnectDirect(pinNamed(reader.get(), u"Output").get(),
                                            pinNamed(splitter.get(), u"Input").get(), nullptr);
    // Loading succeeds for both rows; the connection is where the splitter accepts or refuses the
    // content. A refused file ends its row here, as there is no stream to play.
    ASSERT_EQ(SUCCEEDED(hr), row.accepted);
    if (!row.accepted) continue;
    int64_t duration = 0;
    splitter.as<IMediaSeeking>(IID_IMediaSeeking)->GetDuration(&duration);
    // Durations are in 100 ns units, so 1e7 is one second and the tolerance of 60 * 1e4 is 60 ms.
    EXPECT_NEAR(double(duration), MediaFixtures::kTonesSeconds * 1e7, 60 * 1e4);
    Branch branch;
    ComPtr<IBaseFilter> decoder = make(CLSID_SnvAudioDecoder);
    graph->AddFilter(decoder.get(), u"Decoder");
    ASSERT_EQ(graph->ConnectDirect(pinNamed(splitter.get(), u"Audio").get(),
                                   pinNamed(decoder.get(), u"In").get(), nullptr),
              S_OK);
    ASSERT_EQ(branch.attach(graph.get(), pinNamed(decoder.get(), u"Out").get(), u"Tap"), S_OK);
    ASSERT_EQ(graph.as<IMediaControl>(IID_IMediaControl)->Run(), S_OK);
    ASSERT_TRUE(WaitForGraphEvent(graph.get(), EC_COMPLETE, 20000));
    // Bytes divided by 4 per frame and by the frame rate give seconds, so the decoded sound must
    // last 10 s to within 60 ms.
    EXPECT_NEAR(double(branch.collector->pcm().size()) / (4.0 * MediaFixtures::kTonesRate), 10.0,
                0.06);
  }
}
