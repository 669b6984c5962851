/*
 * Exercises the lookup side of filter registration: the filter mapper, device categories, moniker
 * names, the emulated registry keys and the graph's filter cache. The fixture registers the
 * filters once, and the tests then reach the same classes by different routes. Most lookups yield
 * an enumerator of monikers, which drain() turns into a list; property() and displayName() read
 * what a moniker says about itself, and binding it creates the filter. Names are also parsed back
 * into monikers to show that the round trip holds.
 */
#include "GraphTestKit.h"
#include "support/MediaFixtures.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/Monikers.h"
#include "platform/dshow/SystemRegistry.h"
#include "platform/filters/FilterClasses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {
// The HRESULT is dropped, so a failed creation shows as an empty pointer.
template <class T>
ComPtr<T> create(const CLSID &clsid, const IID &iid) {
  ComPtr<T> object;
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object.putVoid());
  return object;
}

// A null enumerator gives an empty list, so callers can pass on the result of a lookup that found
// nothing. Each moniker from Next arrives with its own reference, which adopt takes over.
std::vector<ComPtr<IMoniker>> drain(IEnumMoniker *e) {
  std::vector<ComPtr<IMoniker>> out;
  IMoniker *m = nullptr;
  while (e && e->Next(1, &m, nullptr) == S_OK) out.push_back(ComPtr<IMoniker>::adopt(m));
  return out;
}

// A missing property and a failed bind both come back as an empty string, so a comparison with the
// expected text fails in either case.
QString property(IMoniker *m, const char16_t *name) {
  ComPtr<IPropertyBag> bag;
  if (FAILED(m->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.putVoid()))) return {};
  char16_t *value = nullptr;
  if (FAILED(bag->Read(name, &value))) return {};
  const QString text = QString::fromStdU16String(value);
  // Read hands the string to the caller, who must free it once it has been copied.
  std::free(value);
  return text;
}

// A failed call leaves the pointer null, which becomes an empty string; free accepts null.
QString displayName(IMoniker *m) {
  char16_t *name = nullptr;
  m->GetDisplayName(nullptr, nullptr, &name);
  const QString text = QString::fromStdU16String(name ? name : u"");
  std::free(name);
  return text;
}

// Setup runs once for the suite, not per test. It matters to tests such as
// DisplayNamesThatNameNothingFail that never make a graph themselves; the graph made here is
// dropped at once.
class Registration : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { NewGraph(); }  // registers our filters
};

TEST_F(Registration, MapperOffersMatchingClassesByMeritAndNeeds) {
  const GUID mp3 = GuidFromFourCC(0x55);
  struct Row {
    const char *name;
    GUID major, subtype;
    bool exact, render, outputNeeded;
    uint32_t minMerit;
    std::vector<CLSID> expected;  // in this order
  };
  // GUID_NULL as a subtype asks for any subtype. The minimum merit 0x200001 lets both renderers
  // and decoders through, while MERIT_NORMAL + 1 keeps the audio renderer and drops the decoder,
  // so the decoder's merit must lie between those two limits.
  const Row rows[] = {
      {"PCM: renderer above decoder",
       MEDIATYPE_Audio,
       MEDIASUBTYPE_PCM,
       false,
       false,
       false,
       0x200001,
       {CLSID_SdlAudioRenderer, CLSID_SnvAudioDecoder}},
      {"PCM exact: the decoder's any-subtype no longer counts",
       MEDIATYPE_Audio,
       MEDIASUBTYPE_PCM,
       true,
       false,
       false,
       0x200001,
       {CLSID_SdlAudioRenderer}},
      {"any audio, renderers only",
       MEDIATYPE_Audio,
       GUID_NULL,
       false,
       true,
       false,
       0x200001,
       {CLSID_SdlAudioRenderer}},
      {"MP3 with an output",
       MEDIATYPE_Audio,
       mp3,
       false,
       false,
       true,
       0x200001,
       {CLSID_SnvAudioDecoder}},
      {"video",
       MEDIATYPE_Video,
       GUID_NULL,
       false,
       false,
       false,
       0x200001,
       {CLSID_VideoRenderer, CLSID_SnvVideoDecoder}},
      {"merit above the decoders'",
       MEDIATYPE_Audio,
       GUID_NULL,
       false,
       false,
       false,
       MERIT_NORMAL + 1,
       {CLSID_SdlAudioRenderer}},
      {"stream: nothing takes it", MEDIATYPE_Stream, GUID_NULL, false, false, false, 0x200001, {}},
  };
  auto mapper = create<IFilterMapper2>(CLSID_FilterMapper2, IID_IFilterMapper2);
  ASSERT_TRUE(mapper);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // One input type is a pair of GUIDs, major type then subtype, so the count passed below is 1
    // although the array holds two entries.
    const GUID types[2] = {row.major, row.subtype};
    ComPtr<IEnumMoniker> found;
    // Finding no match is still S_OK: the stream row passes this check and then expects an empty
    // list.
    ASSERT_EQ(mapper->EnumMatchingFilters(found.put(), 0, row.exact, row.minMerit, true, 1, types,
                                          nullptr, nullptr, row.render, row.outputNeeded, 0,
                                          nullptr, nullptr, nullptr),
              S_OK);
    std::vector<CLSID> got;
    for (auto &m : drain(found.get())) {
      GUID clsid;
      ASSERT_TRUE(GuidFromString(property(m.get(), u"CLSID"), &clsid));
      got.push_back(clsid);
    }
    // Comparing whole vectors checks the order as well as the contents, so a change of merit that
    // swaps two classes fails here.
    EXPECT_EQ(got, row.expected);
  }
}

TEST_F(Registration, MapperMonikerBindsToItsClassAndParsesBack) {
  auto mapper = create<IFilterMapper2>(CLSID_FilterMapper2, IID_IFilterMapper2);
  const GUID types[2] = {MEDIATYPE_Video, MEDIASUBTYPE_RGB32};
  ComPtr<IEnumMoniker> found;
  // Asking for an exact type and a renderer leaves a single candidate, which the size check below
  // relies on.
  mapper->EnumMatchingFilters(found.put(), 0, true, 0x200001, true, 1, types, nullptr, nullptr,
                              true, false, 0, nullptr, nullptr, nullptr);
  auto monikers = drain(found.get());
  ASSERT_EQ(monikers.size(), 1u);
  IMoniker *m = monikers[0].get();
  EXPECT_EQ(property(m, u"FriendlyName"), QStringLiteral("Video Renderer"));

  ComPtr<IBaseFilter> filter;
  ASSERT_EQ(m->BindToObject(nullptr, nullptr, IID_IBaseFilter, filter.putVoid()), S_OK);
  CLSID clsid;
  // The class id comes from the created filter itself, so it proves what the moniker bound to, not
  // just what its properties claim.
  filter->GetClassID(&clsid);
  EXPECT_EQ(clsid, CLSID_VideoRenderer);

  ComPtr<IBindCtx> ctx;
  ASSERT_EQ(CreateBindCtx(0, ctx.put()), S_OK);
  const QString name = displayName(m);
  EXPECT_EQ(name, QStringLiteral("@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\") +
                      GuidToString(CLSID_VideoRenderer));
  ComPtr<IMoniker> parsed;
  ULONG eaten = 0;
  // Lower-casing the name shows that parsing ignores case. The name has 88 characters (an
  // 11-character prefix, two GUIDs of 38 and a backslash), and eaten must report them all.
  ASSERT_EQ(
      MkParseDisplayName(ctx.get(), name.toLower().toStdU16String().c_str(), &eaten, parsed.put()),
      S_OK);
  EXPECT_EQ(eaten, ULONG(name.size()));
  // The parsed moniker is a separate object, so equality has to come from what it names, not from
  // its address.
  EXPECT_EQ(parsed->IsEqual(m), S_OK);
}

// Separates two kinds of failure: text that breaks the form of a display name gives MK_E_SYNTAX,
// while a well-formed name whose device or class can't be found gives MK_E_NOOBJECT.
TEST_F(Registration, DisplayNamesThatNameNothingFail) {
  struct Row {
    const char *name;
    const char16_t *text;
    HRESULT expected;
  };
  const Row rows[] = {
      {"empty", u"", MK_E_SYNTAX},
      {"other kind", u"@device:pnp:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}\\x", MK_E_SYNTAX},
      {"broken category", u"@device:cm:{E0F158E1-CB04-11D0-BD4E}\\x", MK_E_SYNTAX},
      {"no instance separator", u"@device:cm:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}", MK_E_SYNTAX},
      {"device gone", u"@device:cm:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}\\Unplugged Speakers",
       MK_E_NOOBJECT},
      {"class not in the table",
       u"@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\{00000000-0000-0000-0000-000000000001}",
       MK_E_NOOBJECT},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ComPtr<IMoniker> m;
    // Starting from 7 shows that the failing call itself writes the 0 checked below.
    ULONG eaten = 7;
    EXPECT_EQ(MkParseDisplayName(nullptr, row.text, &eaten, m.put()), row.expected);
    EXPECT_FALSE(m);
    EXPECT_EQ(eaten, 0u);
  }
}

TEST_F(Registration, AudioRendererCategoryListsTheSdlOutputs) {
  auto devices = create<ICreateDevEnum>(CLSID_SystemDeviceEnum, IID_ICreateDevEnum);
  ASSERT_TRUE(devices);
  ComPtr<IEnumMoniker> found;
  ASSERT_EQ(devices->CreateClassEnumerator(CLSID_AudioRendererCategory, found.put(), 0), S_OK);
  auto monikers = drain(found.get());
  // The number of outputs depends on the machine, so only a minimum is checked; the default entry
  // must come first.
  ASSERT_GE(monikers.size(), 1u);
  EXPECT_EQ(property(monikers[0].get(), u"FriendlyName"), QStringLiteral("Default Audio Device"));
  for (auto &m : monikers) {
    SCOPED_TRACE(displayName(m.get()).toStdString());
    // All outputs share one renderer class, so it is the display name, not the class id, that
    // tells two devices apart.
    EXPECT_EQ(property(m.get(), u"CLSID"), GuidToString(CLSID_SdlAudioRenderer));
    ComPtr<IMoniker> parsed;
    ASSERT_EQ(MkParseDisplayName(nullptr, displayName(m.get()).toStdU16String().c_str(), nullptr,
                                 parsed.put()),
              S_OK);
    EXPECT_EQ(parsed->IsEqual(m.get()), S_OK);
  }

  ComPtr<IEnumMoniker> none;
  // A category without entries gives S_FALSE and no enumerator. FAILED() does not catch S_FALSE,
  // so callers must compare with S_OK or test the pointer.
  EXPECT_EQ(devices->CreateClassEnumerator(MEDIATYPE_Audio, none.put(), 0), S_FALSE);
  EXPECT_FALSE(none);
}

// The renderer a named device binds to plays: the graph's render uses it
// instead of making its own.
TEST_F(Registration, NamedAudioDevicePlaysAFile) {
  auto devices = create<ICreateDevEnum>(CLSID_SystemDeviceEnum, IID_ICreateDevEnum);
  ComPtr<IEnumMoniker> found;
  devices->CreateClassEnumerator(CLSID_AudioRendererCategory, found.put(), 0);
  auto monikers = drain(found.get());
  ASSERT_FALSE(monikers.empty());
  ComPtr<IBaseFilter> renderer;
  // The last entry is a specific device when more than one output is listed, and otherwise the
  // default one.
  ASSERT_EQ(monikers.back()->BindToObject(nullptr, nullptr, IID_IBaseFilter, renderer.putVoid()),
            S_OK);

  auto graph = NewGraph();
  // The renderer must be in the graph before RenderFile, which can only reuse filters that are
  // already there.
  ASSERT_EQ(graph->AddFilter(renderer.get(), u"Chosen output"), S_OK);
  const QString wav = MediaFixtures::file(MediaFixtures::Media::SpeechWav);
  ASSERT_EQ(graph->RenderFile(wav.toStdU16String().c_str(), nullptr), S_OK);
  ComPtr<IPin> in = FindPinByDirection(renderer.get(), PINDIR_INPUT);
  ComPtr<IPin> peer;
  EXPECT_EQ(in->ConnectedTo(peer.put()), S_OK);
  ComPtr<IBaseFilter> made;
  // Finding no filter under this name shows that rendering added no second audio renderer beside
  // the chosen one.
  EXPECT_EQ(graph->FindFilterByName(u"Audio Renderer", made.put()), VFW_E_NOT_FOUND);

  auto seeking = graph.as<IMediaSeeking>(IID_IMediaSeeking);
  // Positions count units of 100 ns, so 7500 ms times 10000 is 75,000,000, or 7.5 seconds.
  // Starting there keeps the test short, since this graph keeps its clock and plays in real time.
  int64_t nearEnd = 7500 * 10000LL;
  seeking->SetPositions(&nearEnd, AM_SEEKING_AbsolutePositioning, nullptr, 0);
  ASSERT_EQ(graph.as<IMediaControl>(IID_IMediaControl)->Run(), S_OK);
  EXPECT_TRUE(WaitForGraphEvent(graph.get(), EC_COMPLETE, 10000));
  // Stops the graph before its filters are released at the end of the test.
  graph.as<IMediaControl>(IID_IMediaControl)->Stop();
}

// Recording finds the file writer by its name in the legacy filter category.
TEST_F(Registration, LegacyFilterCategoryHoldsTheSystemClasses) {
  auto devices = create<ICreateDevEnum>(CLSID_SystemDeviceEnum, IID_ICreateDevEnum);
  ComPtr<IEnumMoniker> found;
  ASSERT_EQ(devices->CreateClassEnumerator(CLSID_LegacyAmFilterCategory, found.put(), 0), S_OK);
  ComPtr<IMoniker> writer;
  for (auto &m : drain(found.get())) {
    if (property(m.get(), u"FriendlyName") == QStringLiteral("File writer")) writer = m;
  }
  ASSERT_TRUE(writer);
  EXPECT_EQ(property(writer.get(), u"CLSID"), GuidToString(CLSID_FileWriter));
  ComPtr<IFileSinkFilter> sink;
  // Binding straight to IFileSinkFilter shows that the moniker creates an object that can be given
  // an output file, not just some filter.
  EXPECT_EQ(writer->BindToObject(nullptr, nullptr, IID_IFileSinkFilter, sink.putVoid()), S_OK);
  EXPECT_TRUE(sink);
}

TEST_F(Registration, RegistryKeysTheBuilderReads) {
  const QString stream = GuidToString(MEDIATYPE_Stream);
  const QString instance =
      QStringLiteral("CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\");
  struct Row {
    const char *name;
    QString key, value;
    bool found;
    QString expected;
  };
  // An empty value name reads the key's default value. The check bytes come in groups of offset,
  // length, mask and value, and an empty mask compares every bit: here 4 bytes at offset 0 and 4
  // bytes at offset 8.
  const Row rows[] = {
      {"class name", "CLSID\\" + GuidToString(CLSID_AsyncReader), "", true, "File Source (Async.)"},
      {"filter category friendly name", instance + GuidToString(CLSID_FileWriter), "FriendlyName",
       true, "File writer"},
      {"filter category class id", instance + GuidToString(CLSID_FileWriter), "clsid", true,
       GuidToString(CLSID_FileWriter)},
      {"extension, any case", "media type\\EXTENSIONS\\.WAV", "Source Filter", true,
       GuidToString(CLSID_SnvFileSource)},
      {"extension's media type", "Media Type\\Extensions\\.wav", "Media Type", true, stream},
      {"no subtype written", "Media Type\\Extensions\\.wav", "Subtype", false, ""},
      {"check bytes", "Media Type\\" + stream + "\\" + GuidToString(MEDIASUBTYPE_WAVE), "0", true,
       "0,4,,52494646,8,4,,57415645"},
      {"check-byte source", "Media Type\\" + stream + "\\" + GuidToString(MEDIASUBTYPE_WAVE),
       "Source Filter", true, GuidToString(CLSID_SnvFileSource)},
      {"extension nobody registered", "Media Type\\Extensions\\.lesson", "Source Filter", false,
       ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QString value;
    EXPECT_EQ(SystemRegistry::ReadString(row.key, row.value, &value), row.found);
    // When nothing is found only the return value counts; the contents of value are not checked.
    if (row.found) {
      EXPECT_EQ(value, row.expected);
    }
  }

  EXPECT_TRUE(SystemRegistry::KeyExists("Media Type"));
  // Leaving out the last letter shows that key names are matched whole, not by prefix.
  EXPECT_FALSE(SystemRegistry::KeyExists("Media Typ"));
  const QStringList majors = SystemRegistry::SubKeys("Media Type");
  EXPECT_TRUE(majors.contains("Extensions"));
  EXPECT_TRUE(majors.contains(stream));
  EXPECT_TRUE(
      SystemRegistry::SubKeys("Media Type\\" + stream).contains(GuidToString(MEDIASUBTYPE_WAVE)));
  // This path ends in a backslash, so SubKeys has to cope with a trailing separator.
  EXPECT_TRUE(SystemRegistry::SubKeys(instance).contains(GuidToString(CLSID_SdlAudioRenderer)));
  EXPECT_TRUE(SystemRegistry::ValueNames("Media Type\\Extensions\\.mp4").isEmpty());
}

TEST_F(Registration, FilterCacheHoldsFiltersOutsideTheGraph) {
  auto graph = NewGraph();
  auto config = graph.as<IGraphConfig>(IID_IGraphConfig);
  ASSERT_TRUE(config);
  auto tee = create<IBaseFilter>(CLSID_InfTee, IID_IBaseFilter);
  ASSERT_EQ(graph->AddFilter(tee.get(), u"Tee"), S_OK);

  // Caching moves the filter out of the graph, so the lookup by name no longer finds it. Adding it
  // a second time changes nothing and gives S_FALSE.
  EXPECT_EQ(config->AddFilterToCache(tee.get()), S_OK);
  ComPtr<IBaseFilter> inGraph;
  EXPECT_EQ(graph->FindFilterByName(u"Tee", inGraph.put()), VFW_E_NOT_FOUND);
  EXPECT_EQ(config->AddFilterToCache(tee.get()), S_FALSE);

  ComPtr<IEnumFilters> cached;
  ASSERT_EQ(config->EnumCacheFilter(cached.put()), S_OK);
  IBaseFilter *f = nullptr;
  ASSERT_EQ(cached->Next(1, &f, nullptr), S_OK);
  EXPECT_EQ(f, tee.get());
  // Next returned a raw pointer with its own reference, which has to be given back by hand; tee
  // still keeps the filter alive.
  f->Release();
  EXPECT_EQ(cached->Next(1, &f, nullptr), S_FALSE);

  EXPECT_EQ(config->RemoveFilterFromCache(tee.get()), S_OK);
  // The second removal finds nothing to remove, which is reported as S_FALSE rather than as an
  // error.
  EXPECT_EQ(config->RemoveFilterFromCache(tee.get()), S_FALSE);
}
}  // namespace
