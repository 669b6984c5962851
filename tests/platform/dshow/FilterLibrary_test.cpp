/*
 * Loads filter files through FilterLibrary and checks which ones are refused, which class ids
 * yield filters, and how long a library stays in memory. Each test loads a library, creates
 * filters from it by class id and feeds the source a media fixture. The last test goes furthest:
 * it drops its library handle, plays a file through the remaining filters, and then releases them
 * in stages to see when FreeUnusedFilterLibraries reports nothing left in use.
 */
#include "GraphTestKit.h"
#include "support/MediaFixtures.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/FilterLibrary.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using MediaFixtures::Media;

namespace {
const QString kFilters = QStringLiteral(SONVERA_PROGRAM_DIR "/system/buildin filters/");

// The parse result is not checked here, so the text must be in the braced form that GuidFromString
// accepts.
GUID guid(const char *text) {
  GUID g;
  GuidFromString(QString::fromLatin1(text), &g);
  return g;
}

const GUID kMpaSource = guid("{59A0DB73-0287-4C9A-9D3C-8CFF39F8E5DB}");
const GUID kMpaDecoder = guid("{3D446B6F-71DE-4437-BE15-8CE47174340F}");

// The HRESULT is dropped, so callers learn of a failure from an empty pointer.
ComPtr<IBaseFilter> create(FilterLibrary &lib, const GUID &clsid) {
  ComPtr<IBaseFilter> filter;
  lib.createInstance(clsid, IID_IBaseFilter, filter.putVoid());
  return filter;
}

HRESULT loadInto(IBaseFilter *source, Media media) {
  auto load = ComPtr<IBaseFilter>(source).as<IFileSourceFilter>(IID_IFileSourceFilter);
  return load->Load(MediaFixtures::file(media).toStdU16String().c_str(), nullptr);
}
}  // namespace

TEST(FilterLibrary, RefusesWhatIsNotAFilterFile) {
  QTemporaryDir dir;
  QFile text(dir.filePath("notes.ax"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a library");
  // Closing flushes the text to disk, so load() finds a file with contents rather than an empty
  // one.
  text.close();
  struct Row {
    const char *name;
    QString path;
  };
  const Row rows[] = {
      {"missing", kFilters + "mpc BI/NoSuchSplitter.ax"},
      {"relative path", "mpc BI/MpaSplitter.ax"},
      {"not a library", text.fileName()},
      {"a library without a factory", QStringLiteral("/lib/x86_64-linux-gnu/libz.so.1")},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QString error;
    EXPECT_FALSE(FilterLibrary::load(row.path, &error));
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST(FilterLibrary, CreatesTheRoleEachClassIdAsksFor) {
  QString error;
  auto lib = FilterLibrary::load(kFilters + "mpc BI/MpaSplitter.ax", &error);
  ASSERT_TRUE(lib) << error.toStdString();
  ComPtr<IBaseFilter> source = create(*lib, kMpaSource);
  ASSERT_TRUE(source);
  // The MPEG audio source opens MP3 and nothing else.
  EXPECT_EQ(loadInto(source.get(), Media::TonesMp3Vbr), S_OK);
  // A fresh source keeps this result independent of the file loaded above; the temporary pointer
  // lives until the whole expression ends, so it outlasts the Load call.
  EXPECT_EQ(loadInto(create(*lib, kMpaSource).get(), Media::WavNamedMp3), VFW_E_UNKNOWN_FILE_TYPE);
  EXPECT_TRUE(create(*lib, kMpaDecoder));
  ComPtr<IBaseFilter> none;
  EXPECT_EQ(lib->createInstance(guid("{00000000-1111-2222-3333-444444444444}"), IID_IBaseFilter,
                                none.putVoid()),
            E_FAIL);
}

TEST(FilterLibrary, StaysLoadedWhileItsFiltersPlay) {
  auto lib = FilterLibrary::load(kFilters + "mpc BI/MpaSplitter.ax");
  ASSERT_TRUE(lib);
  ComPtr<IBaseFilter> source = create(*lib, kMpaSource);
  ComPtr<IBaseFilter> decoder = create(*lib, kMpaDecoder);
  lib.reset();  // the filters keep their code mapped
  // Load runs code from the library after its handle is gone, so it succeeds only if the filters
  // alone keep the library mapped.
  ASSERT_EQ(loadInto(source.get(), Media::TonesMp3Cbr), S_OK);
  {
    // The graph, sink and pins live in this inner scope so that their references are gone before
    // the final count below.
    ComPtr<IFilterGraph2> graph = NewGraph();
    graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);
    ComPtr<IBaseFilter> sink;
    CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     sink.putVoid());
    ASSERT_EQ(graph->AddFilter(source.get(), u"Source"), S_OK);
    ASSERT_EQ(graph->AddFilter(decoder.get(), u"Decoder"), S_OK);
    ASSERT_EQ(graph->AddFilter(sink.get(), u"Sink"), S_OK);
    ComPtr<IPin> out;
    source->FindPin(u"Audio", out.put());
    // ConnectDirect inserts no filters of its own, so the data must pass through this library's
    // decoder.
    ASSERT_EQ(graph->ConnectDirect(out.get(), FindPinByDirection(decoder.get(), PINDIR_INPUT).get(),
                                   nullptr),
              S_OK);
    ASSERT_EQ(graph->ConnectDirect(FindPinByDirection(decoder.get(), PINDIR_OUTPUT).get(),
                                   FindPinByDirection(sink.get(), PINDIR_INPUT).get(), nullptr),
              S_OK);
    ASSERT_EQ(graph.as<IMediaControl>(IID_IMediaControl)->Run(), S_OK);
    EXPECT_TRUE(WaitForGraphEvent(graph.get(), EC_COMPLETE, 10000));
    EXPECT_GT(FreeUnusedFilterLibraries(), 0);  // still in use
  }
  // These are the test's last references to the library's filters, and both must go before the
  // count can reach 0.
  source.reset();
  decoder.reset();
  EXPECT_EQ(FreeUnusedFilterLibraries(), 0);
}
