/*
 * Tests filter descriptors, the list that ranks them and the loader that opens filter libraries,
 * each by itself and without building a graph. Descriptors made here stay owned by the test while
 * the list is handed raw pointers. The loader's cache is shared by the whole process, so its test
 * empties it first and last.
 */
#include "playback/graph/CFGFilterBuildIn.h"
#include "playback/graph/CFGFilterList.h"
#include "playback/graph/CFGFilterRegistry.h"
#include "playback/graph/FilterLoader.h"

#include "platform/dshow/EnumList.h"

#include <gtest/gtest.h>

namespace {
const QString kMega = QStringLiteral(SONVERA_PROGRAM_DIR "/system/buildin filters/mpc mega/");

GUID guid(const char *text) {
  GUID g;
  GuidFromString(QLatin1String(text), &g);
  return g;
}

const GUID kMp3 = GuidFromFourCC(0x55);
const GUID kPcm = GuidFromFourCC(0x01);

std::unique_ptr<CFGFilterBuildIn> descriptor(uint64_t merit, const char *name = "x") {
  return std::make_unique<CFGFilterBuildIn>(GUID_NULL, merit, QLatin1String(name), QString());
}
}  // namespace

TEST(CFGFilter, AcceptsTypesExactlyOrLoosely) {
  struct Row {
    const char *name;
    std::vector<GUID> own;
    std::pair<GUID, GUID> pin;
    bool exact, loose;
  };
  // Each row's own list is flat, a major type and then its subtype. A loose match needs just one
  // equal half, and a null subtype matches too: {Video, null} loosely takes {Audio, MP3} though
  // the majors differ. An exact match needs both halves equal, and null against null does not
  // count.
  const Row rows[] = {
      {"same pair", {MEDIATYPE_Audio, kMp3}, {MEDIATYPE_Audio, kMp3}, true, true},
      {"same major only", {MEDIATYPE_Audio, kMp3}, {MEDIATYPE_Audio, kPcm}, false, true},
      {"same subtype only", {MEDIATYPE_Video, kMp3}, {MEDIATYPE_Audio, kMp3}, false, true},
      {"nothing shared", {MEDIATYPE_Video, kPcm}, {MEDIATYPE_Audio, kMp3}, false, false},
      {"null subtype", {MEDIATYPE_Video, GUID_NULL}, {MEDIATYPE_Audio, kMp3}, false, true},
      {"null pair never exact", {GUID_NULL, GUID_NULL}, {GUID_NULL, GUID_NULL}, false, true},
      {"no pairs", {}, {MEDIATYPE_Audio, kMp3}, false, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    auto f = descriptor(0);
    f->CopyTypes(row.own);
    CMediaType mt;
    mt.majortype = row.pin.first;
    mt.subtype = row.pin.second;
    ComPtr<IEnumMediaTypes> types =
        ComPtr<IEnumMediaTypes>::adopt(new CEnumMediaTypes(std::vector<CMediaType>{mt}));
    // Both calls read the same enumerator, so the position left by the first must not matter to
    // the second. The row with the same major shows it: false, then true.
    EXPECT_EQ(f->AcceptsTypes(types.get(), true), row.exact);
    EXPECT_EQ(f->AcceptsTypes(types.get(), false), row.loose);
  }
}

TEST(CFGFilter, BuiltInNamesBeginWithThePrefixOnce) {
  // The prefix is recognised in lower case too and then kept as written; an empty name becomes the
  // bare prefix.
  const std::pair<const char *, const char *> rows[] = {
      {"Avi Source", "GnF_Avi Source"}, {"gnf_Mine", "gnf_Mine"}, {"", "GnF_"}};
  for (const auto &[given, expected] : rows) {
    SCOPED_TRACE(given);
    EXPECT_EQ(descriptor(0, given)->FilterName(), QLatin1String(expected));
  }
}

TEST(CFGFilterList, RanksByGroupMeritExactnessAndOrder) {
  CFGFilterList list;
  auto a = descriptor(MeritToMerit64(0x600000), "a");
  auto b = descriptor(MeritToMerit64(0x800000), "b");
  auto c = descriptor(MeritToMerit64(0x600000), "c");
  auto d = descriptor(MeritToMerit64(0x600000), "d");
  auto low = descriptor(MeritToMerit64(0x200000), "low");
  auto usable = descriptor(MeritToMerit64(0x200001), "usable");
  // The second argument is the group, the last one the exact-match flag. d leads through group 1,
  // b follows in group 2 by its merit, and c passes a of equal merit through the flag. low has
  // group 0 and the flag, yet merit 0x200000 keeps it out, while 0x200001 is enough for usable.
  list.AddFilter(a.get(), 2, false, false);
  list.AddFilter(b.get(), 2, false, false);
  list.AddFilter(c.get(), 2, false, true);
  list.AddFilter(d.get(), 1, false, false);
  list.AddFilter(low.get(), 0, false, true);
  list.AddFilter(usable.get(), 3, false, false);
  QStringList order;
  for (CFGFilter *f : list.SortByMerit()) order << f->FilterName();
  EXPECT_EQ(order.join(' '), QStringLiteral("GnF_d GnF_b GnF_c GnF_a GnF_usable"));
}

TEST(CFGFilterList, SkipsDescriptorsItHoldsAlready) {
  CFGFilterList list;
  auto builtIn = descriptor(kLowestUsableMerit, "source");
  EXPECT_TRUE(list.AddFilter(builtIn.get(), 1, false, false));
  EXPECT_FALSE(list.AddFilter(builtIn.get(), 2, false, false));
  const GUID clsid = guid("{54A35221-2C8D-4A31-A5DF-6D809847E393}");
  EXPECT_TRUE(
      list.AddFilter(CFGFilterRegistry::CreateByClsid(clsid, kLowestUsableMerit), 9, false));
  // A separate object this time, but it repeats both class id and group, so it is refused. The
  // same class id under group 7 below is accepted.
  EXPECT_FALSE(
      list.AddFilter(CFGFilterRegistry::CreateByClsid(clsid, kLowestUsableMerit), 9, false));
  EXPECT_TRUE(
      list.AddFilter(CFGFilterRegistry::CreateByClsid(clsid, kLowestUsableMerit), 7, false));
  // A null class id identifies nothing, so two such descriptors may share a group.
  EXPECT_TRUE(
      list.AddFilter(CFGFilterRegistry::CreateByClsid(GUID_NULL, kLowestUsableMerit), 9, false));
  EXPECT_TRUE(
      list.AddFilter(CFGFilterRegistry::CreateByClsid(GUID_NULL, kLowestUsableMerit), 9, false));
  const auto &sorted = list.SortByMerit();
  ASSERT_FALSE(sorted.empty());
  EXPECT_EQ(sorted.front(), builtIn.get());
}

TEST(FilterLoader, SharesOneLibraryPerPathAndCachesOnlySuccess) {
  FreeFilterLibraries();
  const GUID source = guid("{C52908F0-1C06-4C0D-A4CD-3D10EA51C757}");
  const GUID decoder = guid("{6B257121-CBB6-46B3-ABFA-B14DFA98C4A6}");
  ComPtr<IBaseFilter> filter;
  EXPECT_EQ(LoadFilterFromFile(kMega + "NoSuchFile.ax", source, &filter), E_FAIL);
  // The library exists but has no such class, so the load fails and the library is not kept: the
  // count below is 0.
  EXPECT_EQ(LoadFilterFromFile(kMega + "madFlac.ax", guid("{00000001-0000-0000-0000-000000000000}"),
                               &filter),
            E_FAIL);
  EXPECT_FALSE(filter);
  EXPECT_EQ(CachedFilterLibraries(), 0);
  ComPtr<IBaseFilter> first, second;
  EXPECT_EQ(LoadFilterFromFile(kMega + "madFlac.ax", source, &first), S_OK);
  // Another class and another letter case of the path still reach the library already open, so the
  // count is 1.
  EXPECT_EQ(LoadFilterFromFile(kMega + "MADFLAC.AX", decoder, &second), S_OK);
  EXPECT_TRUE(first && second);
  EXPECT_EQ(CachedFilterLibraries(), 1);
  // The filters' code lives in the library, so their last references go before it is freed.
  first.reset();
  second.reset();
  FreeFilterLibraries();
  EXPECT_EQ(CachedFilterLibraries(), 0);
}
