/*
 * Renders fixture media with CFGManagerPlayer and reads back the names of the filters left in the
 * graph, which shows the source and decoder that were chosen. The tests share one path: render()
 * replaces m_graph with a new graph and fills it, then has() or filterNames() looks at the result
 * of that last call.
 */
#include "GraphProbe.h"
#include "support/MediaFixtures.h"

#include "playback/graph/CFGManagerPlayer.h"
#include "playback/graph/FilterLoader.h"

#include "platform/dshow/ClassTable.h"
#include "platform/filters/SystemFilters.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace GraphProbe;
using MediaFixtures::Media;

namespace {
class GraphBuilder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterSystemFilters(); }
  void TearDown() override { FreeFilterLibraries(); }

  // The builder ends with this call while the graph stays in m_graph for the checks. A new graph
  // each time keeps the filters of an earlier row out of the next row's names.
  HRESULT render(const QString &path, const QString &programDir = kProgramDir) {
    m_graph = newGraph();
    CFGManagerPlayer builder(programDir, TGnF_appsettings());
    return builder.RenderFileInto(path, m_graph.get(), QString());
  }
  bool has(const char *name) const {
    return filterNames(m_graph.get()).contains(QLatin1String(name));
  }

  ComPtr<IFilterGraph2> m_graph;
};

QString copyAs(const QTemporaryDir &dir, Media media, const QString &name) {
  const QString path = dir.filePath(name);
  QFile::copy(MediaFixtures::file(media), path);
  return path;
}

TEST_F(GraphBuilder, ChoosesSourceAndDecoderFromTheTables) {
  struct Row {
    Media media;
    const char *source;   // check bytes (group 1) before the rows without any (group 3)
    const char *decoder;  // above-system merit, then the exact type match
  };
  const Row rows[] = {
      {Media::TonesMp3Cbr, "GnF_Mpa Source", "GnF_mpc_MPEG-1 Audio Decoder"},
      {Media::TonesMp3Vbr, "GnF_Mpa Source", "GnF_mpc_MPEG-1 Audio Decoder"},
      {Media::TruncatedMp3, "GnF_Mpa Source", "GnF_mpc_MPEG-1 Audio Decoder"},
      {Media::TonesM4a, "GnF_MP4 Source", "GnF_ffdshow Audio Decoder"},
      // No enabled row knows WAV or Ogg by its bytes: the catch-all sources.
      {Media::TonesWav, "GnF_DC-Bass Source", "GnF_ffdshow Audio Decoder"},
      {Media::TonesOgg, "GnF_DC-Bass Source", "GnF_ffdshow Audio Decoder"},
      {Media::WavNamedMp3, "GnF_DC-Bass Source", "GnF_ffdshow Audio Decoder"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(qPrintable(MediaFixtures::file(row.media)));
    EXPECT_EQ(render(MediaFixtures::file(row.media)), S_OK);
    // The whole list is compared, so one filter too many fails as well. The graph lists the
    // renderer first and the source last.
    EXPECT_EQ(filterNames(m_graph.get()).join(" | "),
              QStringLiteral("Audio Renderer | %1 | %2").arg(row.decoder, row.source));
  }
}

TEST_F(GraphBuilder, VideoFileGetsItsAudioRendered) {
  // Any success code will do, since only the audio branch is asserted; DirectShow reports partly
  // rendered files with success codes other than S_OK.
  EXPECT_TRUE(SUCCEEDED(render(MediaFixtures::file(Media::VideoMp4))));
  EXPECT_TRUE(has("GnF_MP4 Source"));
  EXPECT_TRUE(has("GnF_ffdshow Audio Decoder"));
  EXPECT_TRUE(has("Audio Renderer"));
}

TEST_F(GraphBuilder, WrongExtensionIsRecognisedByItsBytes) {
  QTemporaryDir dir;
  // Content and extension disagree on purpose: MP3 bytes named .ogg must still reach GnF_Mpa
  // Source. The copies last until dir is destroyed.
  const std::pair<QString, const char *> rows[] = {
      {copyAs(dir, Media::TonesMp3Cbr, "lesson.ogg"), "GnF_Mpa Source"},
      {copyAs(dir, Media::TonesM4a, "lesson.mp3"), "GnF_MP4 Source"},
  };
  for (const auto &[path, source] : rows) {
    SCOPED_TRACE(source);
    EXPECT_EQ(render(path), S_OK);
    EXPECT_TRUE(has(source));
  }
}

TEST_F(GraphBuilder, MissingFilterFileIsSkipped) {
  QTemporaryDir program;
  const QString filters = program.filePath("system/buildin filters/");
  ASSERT_TRUE(QDir().mkpath(filters + "mpc mega") && QDir().mkpath(filters + "ffdshow"));
  // Only two filter files exist in this program folder, both links to one library. The rows that
  // win for this MP3 in the full folder, GnF_Mpa Source and GnF_mpc_MPEG-1 Audio Decoder, drop
  // out, and the next fitting ones take over.
  ASSERT_TRUE(QFile::link(kFilterFile, filters + "mpc mega/DCBassSource.ax"));
  ASSERT_TRUE(QFile::link(kFilterFile, filters + "ffdshow/ffdshow.ax"));
  EXPECT_EQ(render(MediaFixtures::file(Media::TonesMp3Cbr), program.path()), S_OK);
  EXPECT_EQ(filterNames(m_graph.get()).join(" | "),
            QStringLiteral("Audio Renderer | GnF_ffdshow Audio Decoder | GnF_DC-Bass Source"));
}

TEST_F(GraphBuilder, UnreadableFilesFailAndLeaveTheGraphEmpty) {
  struct Row {
    const char *name;
    QString path;
    HRESULT result;
  };
  const Row rows[] = {
      {"missing", QDir::temp().filePath("no-such-lesson.mp3"), E_FAIL},
      // Last tried: the system's file reader, whose stream no splitter takes.
      {"empty", MediaFixtures::file(Media::EmptyFile), VFW_E_CANNOT_RENDER},
      {"garbage", MediaFixtures::file(Media::GarbageMp3), VFW_E_CANNOT_RENDER},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(render(row.path), row.result);
    // A failed render must leave none of the filters it tried behind.
    EXPECT_TRUE(filterNames(m_graph.get()).isEmpty());
  }
}

TEST_F(GraphBuilder, FormatWithoutEnabledRowGoesThroughTheSystemFileReader) {
  EXPECT_TRUE(SUCCEEDED(render(MediaFixtures::file(Media::VideoMkv))));
  EXPECT_FALSE(has("GnF_Matroska Source"));
  EXPECT_TRUE(has("Audio Renderer"));
}

}  // namespace
