/*
 * Checks how filter descriptors are made from system names, how sources are ranked for a file, and
 * how the preferred audio device is chosen. The system filters are registered once for the suite,
 * and the filter libraries are freed after each test. Descriptors are made directly through the
 * registry, while sources and renderers are tested through CFGManagerPlayer, which gets its
 * settings when it is built. A name that matches nothing must lead to an empty descriptor or a
 * fallback, not to a failed render.
 */
#include "GraphProbe.h"
#include "support/MediaFixtures.h"

#include "playback/graph/CFGFilterList.h"
#include "playback/graph/CFGFilterRegistry.h"
#include "playback/graph/CFGManagerPlayer.h"

#include "platform/dshow/Monikers.h"
#include "platform/filters/SystemFilters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace GraphProbe;

namespace {
// Software filters are named by a category id followed by the filter's own class id.
const QString kNullRendererName =
    "@device:sw:{083863F1-70DE-11D0-BD40-00A0C911CE86}\\" + GuidToString(CLSID_NullRenderer);
// This form ends in the device's name instead of a class id, so adding a letter to it names a
// device that does not exist.
const QString kDefaultAudioDevice =
    QStringLiteral("@device:cm:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}\\Default Audio Device");

class SystemDescriptors : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite.
  static void SetUpTestSuite() { RegisterSystemFilters(); }
  void TearDown() override { FreeFilterLibraries(); }
};

// Names and groups of the source candidates for a file, in the order tried.
QStringList sourceCandidates(const QString &path) {
  // Only lists candidates; no graph is built and the file is not played. The names are copied out
  // while the list is still alive.
  CFGManagerPlayer builder(kProgramDir, TGnF_appsettings());
  CFGFilterList list;
  builder.EnumSourceFilters(path, list);
  QStringList names;
  for (CFGFilter *f : list.SortByMerit()) names << f->FilterName();
  return names;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
  QFile f(dir.filePath(name));
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  // The file is closed as f goes out of scope, so the bytes are written out before the caller uses
  // the path.
  return f.fileName();
}

TEST_F(SystemDescriptors, MadeByNameOrMonikerTakeTheirPropertyBag) {
  auto byName = CFGFilterRegistry::CreateByName(kNullRendererName, kLowestUsableMerit);
  EXPECT_EQ(byName->FilterName(), "Null Renderer");
  EXPECT_EQ(byName->Clsid(), CLSID_NullRenderer);
  EXPECT_EQ(byName->DisplayName(), kNullRendererName);
  ComPtr<IBaseFilter> filter;
  EXPECT_EQ(byName->CreateInstance(&filter), S_OK);
  EXPECT_TRUE(filter);

  // Goes back through the moniker of the first descriptor, and has to do so before that descriptor
  // is moved into the list.
  auto byMoniker = CFGFilterRegistry::CreateByMoniker(byName->Moniker(), kLowestUsableMerit);
  EXPECT_EQ(byMoniker->FilterName(), "Null Renderer");
  EXPECT_EQ(byMoniker->DisplayName(), kNullRendererName);
  CFGFilterList list;
  EXPECT_TRUE(list.AddFilter(std::move(byName), 0, false));
  EXPECT_FALSE(list.AddFilter(std::move(byMoniker), 0, false));  // the same moniker

  // A device that is not there now, and text of another form, make nothing.
  for (const QString &name : {QStringLiteral("@device:cm:{E0F158E1-CB04-11D0-BD4E-00A0C911CE86}"
                                             "\\Unplugged Headset"),
                              QStringLiteral("not a moniker")}) {
    SCOPED_TRACE(qPrintable(name));
    auto gone = CFGFilterRegistry::CreateByName(name, kLowestUsableMerit);
    // A descriptor is returned even for these names, with a null class id to tell it apart.
    EXPECT_EQ(gone->Clsid(), GUID_NULL);
    EXPECT_TRUE(FAILED(gone->CreateInstance(&filter)));
    // The null renderer created above was still held when the loop began, so an empty pointer
    // shows that a failed call leaves no old filter behind.
    EXPECT_FALSE(filter);
  }
}

TEST_F(SystemDescriptors, RegisteredMediaTypesOfferTheSystemSource) {
  QTemporaryDir dir;
  struct Row {
    const char *name;
    QString path;
    bool offered;  // the system file source, after every built-in and before the reader
  };
  // Each row isolates one rule: the first has only its extension to match, the second only the
  // four bytes ".snd" at its start, the third neither.
  const Row rows[] = {
      {"registered extension", writeFile(dir, "lesson.mka", QByteArray(64, 'x')), true},
      {"registered check bytes", writeFile(dir, "lesson.dat", ".snd" + QByteArray(60, '\0')), true},
      {"nothing registered", writeFile(dir, "lesson.dat2", QByteArray(64, 'x')), false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QStringList candidates = sourceCandidates(row.path);
    // Guards the index size() - 2 below.
    ASSERT_GE(candidates.size(), 2);
    EXPECT_EQ(candidates.last(), "File Source (Async.)");
    // Compares two truths: the system source is next to last exactly when the row expects it.
    EXPECT_EQ(candidates[candidates.size() - 2] == "File Source", row.offered)
        << qPrintable(candidates.join(" | "));
    EXPECT_EQ(candidates.count("File Source"), row.offered ? 1 : 0);
  }
}

TEST_F(SystemDescriptors, PreferredAudioDeviceRendersTheAudio) {
  struct Row {
    const char *name;
    QString device;
    const char *renderer;
  };
  // Only the first row names a usable device; the other two must fall back to the ordinary
  // renderer and still render with S_OK.
  const Row rows[] = {
      {"default device", kDefaultAudioDevice, "Default Audio Device"},
      {"unplugged device", kDefaultAudioDevice + "X", "Audio Renderer"},
      {"null renderer is never preferred", "Null Audio Renderer (Any)", "Audio Renderer"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TGnF_appsettings settings;
    settings.AudioRendererName = row.device;
    // A new graph for each row, or the renderer of an earlier row would still be found in it.
    ComPtr<IFilterGraph2> graph = newGraph();
    CFGManagerPlayer builder(kProgramDir, settings);
    EXPECT_EQ(builder.RenderFileInto(MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr),
                                     graph.get(), QString()),
              S_OK);
    EXPECT_TRUE(filterNames(graph.get()).contains(QLatin1String(row.renderer)))
        << qPrintable(filterNames(graph.get()).join(" | "));
  }
}

}  // namespace
