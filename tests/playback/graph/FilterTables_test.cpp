/*
 * Checks the built-in filter tables as the default settings leave them, then what a player keeps
 * of them. The masks in TGnF_appsettings decide which source rows exist and which merit the
 * transform rows get; the external lists hold media types as flat major and subtype pairs;
 * CFGManagerPlayer then drops rows whose file is not in its program folder. Names and merits are
 * compared literally, so a change to a table needs the same change here.
 */
#include "GraphProbe.h"

#include "playback/graph/CFGFilterBuildIn.h"
#include "playback/graph/CFGManagerPlayer.h"
#include "playback/graph/ExternalTypeLists.h"
#include "playback/graph/FilterTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace GraphProbe;

namespace {
QStringList names(const TLt_FGFtr &table) {
  QStringList out;
  for (const auto &f : table) out << f->FilterName();
  return out;
}

// The result points into the table, so it is valid only while the table keeps the row. Null means
// that no row has the name.
const CFGFilter *byName(const TLt_FGFtr &table, const QString &name) {
  for (const auto &f : table) {
    if (f->FilterName() == name) return f.get();
  }
  return nullptr;
}

// The tables a player builder keeps after dropping rows whose file is missing.
struct PlayerTables : CFGManagerPlayer {
  using CFGManager::m_source;
  using CFGManager::m_transform;
  using CFGManagerPlayer::CFGManagerPlayer;
};
}  // namespace

TEST(FilterTables, SystemSourceMaskEnablesItsRows) {
  TLt_FGFtr sources;
  AddBuiltInSources(sources, TGnF_appsettings().SourceMask);
  // The order counts too. The bare GnF_ is a row with an empty name, which gets only the prefix.
  EXPECT_EQ(names(sources).join(" | "),
            QStringLiteral("GnF_UDP Reader | GnF_Avi Source | GnF_MP4 Source | GnF_FLV Source | "
                           "GnF_RealMedia Source | GnF_DSM Source | GnF_FLICSource | "
                           "GnF_VTS Reader | GnF_D2VSource | GnF_RoQ Source | GnF_Nut Source | "
                           "GnF_ | GnF_DTS/AC3/DD+ Source | GnF_Mpa Source"));
  for (const auto &f : sources) EXPECT_EQ(f->Merit(), kLowestUsableMerit);
  // Index 2 relies on the order just checked, and the cast is not verified at run time.
  auto *mp4 = static_cast<CFGFilterBuildIn *>(sources[2].get());
  EXPECT_EQ(mp4->extensions, QStringList{".mov"});
  EXPECT_EQ(mp4->checkBytes.size(), 6);
  // The fields are offset, length, mask and value: the three bytes 00 00 01 at offset 3, with no
  // mask.
  EXPECT_EQ(mp4->checkBytes.last(), QStringLiteral("3,3,,000001"));
}

TEST(FilterTables, TransformMeritsFollowTheMasks) {
  const TGnF_appsettings settings;
  TLt_FGFtr transforms;
  AddBuiltInTransforms(transforms, settings.SourceMask, settings.TransformMask);
  struct Row {
    const char *name;
    uint64_t merit;
  };
  // Among these rows a name marked (low merit) goes with the lowest usable merit;
  // GnF_NullTextRenderer has that merit without the mark. The + 1 places the first row just above
  // a plain 0x680000.
  const Row rows[] = {
      {"GnF_AVI<->AC3/DTS", MeritToMerit64(0x680000) + 1},
      {"GnF_mpc_Matroska Splitter (low merit)", kLowestUsableMerit},
      {"GnF_mpc_RealMedia Splitter", kAboveSystemMerit},
      {"GnF_mpc_Ogg Splitter (low merit)", kLowestUsableMerit},
      {"GnF_mpc_Mpeg Splitter (low merit)", kLowestUsableMerit},
      {"GnF_mpc_FLV Splitter", kAboveSystemMerit},
      {"GnF_mpc_MPEG-1 Video Decoder (low merit)", kLowestUsableMerit},
      {"GnF_mpc_MPEG-2 Video Decoder", kAboveSystemMerit},
      {"GnF_mpc_MPEG-1 Audio Decoder", kAboveSystemMerit},
      {"GnF_mpc_MPEG-2 Audio Decoder", kAboveSystemMerit},
      {"GnF_mpc_AAC Decoder (low merit)", kLowestUsableMerit},
      {"GnF_mpc_PS2 Audio Decoder", kAboveSystemMerit},
      {"GnF_mpc_Vorbis Audio Decoder (low merit)", kLowestUsableMerit},
      {"GnF_mpc_RoQ Audio Decoder", kAboveSystemMerit},
      {"GnF_NullTextRenderer", kLowestUsableMerit},
      {"GnF_FLV4 Video Decoder (low merit)", kLowestUsableMerit},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const CFGFilter *f = byName(transforms, QLatin1String(row.name));
    // Stops the test, since a null f would be dereferenced next.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Merit(), row.merit);
  }
  // The AAC row takes 0x00FF and MP4A under four majors, MP4A twice: 12 pairs.
  EXPECT_EQ(byName(transforms, "GnF_mpc_AAC Decoder (low merit)")->Types().size(), 24u);
}

TEST(FilterTables, ExternalTypeListsParseWhole) {
  const ExternalTypeLists &lists = BuildExternalTypeLists();
  struct Row {
    const char *name;
    const std::vector<GUID> &types;
    size_t pairs;
    GUID lastSubtype;
  };
  GUID subpicture;
  GuidFromString(QStringLiteral("{E06D802D-DB46-11CF-B4D1-00805F6CBBEA}"), &subpicture);
  const Row rows[] = {
      {"ffdshow video", lists.ffdshowVideo, 114, subpicture},
      {"ffdshow audio", lists.ffdshowAudio, 85, GuidFromFourCC(0x0003)},
      {"MPC video", lists.mpcVideo, 117, GuidFromFourCC(0x3432564E)},
      {"DivX", lists.divx, 21, GUID_NULL},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // Each pair is two GUIDs, so 114 pairs make 228 entries. Count and last subtype together show
    // that parsing reached the end. A wrong count stops here, before back() could be called on an
    // empty vector.
    ASSERT_EQ(row.types.size(), 2 * row.pairs);
    EXPECT_EQ(row.types.back(), row.lastSubtype);
  }
}

TEST(FilterTables, PlayerKeepsOnlyRowsWhoseFileShips) {
  QTemporaryDir program;
  const QString filters = program.filePath("system/buildin filters/");
  for (const char *file : {"mpc BI/MpaSplitter.ax", "mpc mega/madFlac.ax", "ffdshow/ffdshow.ax"}) {
    const QString path = filters + QLatin1String(file);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // The three names link to one library; what differs between them is the path that a row asks
    // for.
    ASSERT_TRUE(QFile::link(kProgramDir + "/system/buildin filters/sonvera-filters.so", path));
  }
  const PlayerTables tables(program.path(), TGnF_appsettings());
  EXPECT_EQ(names(tables.m_source).join(" | "),
            QStringLiteral("GnF_Mpa Source | GnF_madFlac Source"));
  const QStringList transforms = names(tables.m_transform);
  for (const char *dropped : {"GnF_NullTextRenderer", "GnF_DirectVobsub (auto)",
                              "GnF_mpc_MPEG-1 Audio Decoder", "GnF_VP7 Decompressor"})
    EXPECT_FALSE(transforms.contains(QLatin1String(dropped))) << dropped;
  // Overlay Mixer has no GnF_ prefix, so it is not a built-in row, and it stays although no linked
  // file belongs to it.
  for (const char *kept : {"GnF_mpc_Mpa Splitter", "GnF_ffdshow Audio Decoder",
                           "GnF_ffdshow Video Decoder", "GnF_madFlac Decoder", "Overlay Mixer"})
    EXPECT_TRUE(transforms.contains(QLatin1String(kept))) << kept;
  EXPECT_EQ(tables.VideoMerit(), kPreferredMerit + 0x100);
}
