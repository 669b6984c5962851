/*
 * Tests the subtitle filter alone, for the types it refuses and the files it loads, and then in a
 * graph, for where it draws. The drawing test takes the same moment of a video twice, once with
 * the filter left as created and once with it set up, and compares the two pictures byte by byte.
 * That way the expected result is only a region of the picture and needs no stored image or
 * particular font.
 */
#include "platform/dshow/GraphTestKit.h"
#include "support/MediaFixtures.h"

#include "platform/dshow/ClassTable.h"

#include "platform/filters/DirectVobSubFilter.h"
#include "platform/filters/IVideoFrameSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {
constexpr CLSID kAutoClsid = {
    0x9852A670, 0xF845, 0x491B, {0x9B, 0xE6, 0xEB, 0xD8, 0x41, 0xB8, 0xA6, 0x13}};

// Constructs the filter directly, so these tests do not go through class lookup.
ComPtr<IBaseFilter> newSubtitleFilter() {
  return ComPtr<IBaseFilter>::adopt(new CDirectVobSubFilter(kAutoClsid));
}

// The QFile closes as the function returns, so the bytes are written out before a caller opens the
// path. The file lasts only as long as the temporary directory, which the caller has to keep in
// scope.
QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes) {
  QFile f(dir.filePath(QLatin1String(name)));
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return f.fileName();
}

TEST(DirectVobSubFilter, TakesOnlyTopDownRgbPictures) {
  auto filter = newSubtitleFilter();
  ComPtr<IPin> video = FindPinByName(filter.get(), u"Video");
  ASSERT_TRUE(video);
  EXPECT_TRUE(FindPinByName(filter.get(), u"Output"));
  CMediaType pcm = PcmMediaType(44100, 2, 16);
  EXPECT_NE(video->QueryAccept(&pcm), S_OK);
  // The second type has only its major type set, so it must be refused for being audio, without
  // the help of a format block.
  CMediaType any;
  any.majortype = MEDIATYPE_Audio;
  EXPECT_NE(video->QueryAccept(&any), S_OK);
}

TEST(DirectVobSubFilter, LoadsSubtitleFilesAsLanguages) {
  QTemporaryDir dir;
  const QString good = writeFile(dir, "lesson.srt", "1\n00:00:01,000 --> 00:00:02,000\nHi\n");
  const QString notSubtitles = writeFile(dir, "notes.srt", "no cue here\n");
  auto vob = newSubtitleFilter().as<IDirectVobSub>(IID_IDirectVobSub);
  ASSERT_TRUE(vob);
  // Starting at -1 tells a count of zero that was really written from a call that wrote nothing.
  int count = -1;
  vob->get_LanguageCount(&count);
  EXPECT_EQ(count, 0);

  struct Row {
    const char *name;
    QString file;
    HRESULT expected;
  };
  // The rows share one filter and their order matters: the first loads a file, and the two failing
  // ones must leave its language, name and path in place.
  const Row rows[] = {{"subtitle file", good, S_OK},
                      {"missing: the loaded one stays", dir.filePath("gone.srt"), E_FAIL},
                      {"no cue: the loaded one stays", notSubtitles, E_FAIL}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(vob->put_FileName(row.file.toStdU16String().c_str()), row.expected);
    vob->get_LanguageCount(&count);
    EXPECT_EQ(count, 1);
    char16_t *name = nullptr;
    ASSERT_EQ(vob->get_LanguageName(0, &name), S_OK);
    // The language takes its name from the file, without folder or extension: lesson.srt becomes
    // "lesson".
    EXPECT_EQ(QString::fromStdU16String(name), QStringLiteral("lesson"));
    // The returned strings belong to the caller and are released with free.
    std::free(name);
    char16_t *file = nullptr;
    vob->get_FileName(&file);
    EXPECT_EQ(QString::fromStdU16String(file), good);
    std::free(file);
  }
}

// Which parts of the picture at 1.05 s the subtitle changed.
struct Change {
  bool top = false;     // upper 40 % of the rows
  bool bottom = false;  // lower 40 %
};

// Renders the picture without and with the set-up and reports where they differ. On failure it
// fills in error and returns a Change with both flags false, which looks just like an unchanged
// picture, so callers have to check error first.
Change pictureChange(const std::function<void(IDirectVobSub *)> &setUp, QString *error) {
  auto frameAt = [&](bool withSubtitle) -> std::vector<uint8_t> {
    ComPtr<IFilterGraph2> graph = NewGraph();
    ComPtr<IBaseFilter> source, renderer;
    CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     renderer.putVoid());
    auto subtitles = newSubtitleFilter();
    // The filter is in the graph in both runs and only its settings differ, so a change it makes
    // to the picture by merely being there does not count as a subtitle.
    if (withSubtitle) setUp(subtitles.as<IDirectVobSub>(IID_IDirectVobSub).get());
    const QString file = MediaFixtures::file(MediaFixtures::Media::VideoOnlyMp4);
    if (FAILED(graph->AddSourceFilter(file.toStdU16String().c_str(), u"Source", source.put())))
      return {};
    graph->AddFilter(subtitles.get(), u"VsSub1");
    graph->AddFilter(renderer.get(), u"Renderer");
    // Connect may insert other filters, such as a decoder, between the source and the subtitle
    // filter. The output uses ConnectDirect, so nothing stands between the subtitles and the
    // renderer.
    if (FAILED(graph->Connect(FindPinByName(source.get(), u"Video").get(),
                              FindPinByName(subtitles.get(), u"Video").get())) ||
        FAILED(graph->ConnectDirect(FindPinByName(subtitles.get(), u"Output").get(),
                                    FindPinByDirection(renderer.get(), PINDIR_INPUT).get(),
                                    nullptr)))
      return {};
    auto video = renderer.as<IVideoFrameSource>(IID_IVideoFrameSource);
    graph.as<IMediaControl>(IID_IMediaControl)->Pause();
    // 1.05 s, which lies inside the cue from 0.5 s to 1.5 s that the drawing test writes.
    int64_t target = 10500000;
    graph.as<IMediaSeeking>(IID_IMediaSeeking)
        ->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    PumpUntil(
        [&] {
          auto f = video->CurrentFrame();
          // A frame starting before 1.0 s is left over from before the seek, so waiting goes on.
          return f && f->start >= 10000000;
        },
        5000);
    auto frame = video->CurrentFrame();
    graph.as<IMediaControl>(IID_IMediaControl)->Stop();
    return frame ? frame->bgra : std::vector<uint8_t>{};
  };
  const auto plain = frameAt(false);
  const auto drawn = frameAt(true);
  Change change;
  // Equal sizes are also what keeps the loop below within both buffers.
  if (plain.empty() || plain.size() != drawn.size()) {
    *error = QStringLiteral("no picture");
    return change;
  }
  // A row takes 320 * 4 = 1280 bytes, which gives 240 rows. Rows 0 to 95 count as top and 144 to
  // 239 as bottom; changes between them are ignored. A difference at byte 200,000 is in row 156
  // and so sets bottom.
  const size_t row = 320 * 4;
  const size_t rows = plain.size() / row;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == drawn[i]) continue;
    const size_t y = i / row;
    if (y < rows * 4 / 10) change.top = true;
    if (y >= rows * 6 / 10) change.bottom = true;
  }
  return change;
}

TEST(DirectVobSubFilter, DrawsTheCurrentSubtitleWhereItIsPlaced) {
  QTemporaryDir dir;
  const std::u16string srt =
      writeFile(dir, "s.srt", "1\n00:00:00,500 --> 00:00:01,500\nMMMM WWWW\n").toStdU16String();
  struct Row {
    const char *name;
    std::function<void(IDirectVobSub *)> setUp;
    bool top, bottom;
  };
  const Row rows[] = {
      {"at the bottom by default", [&](IDirectVobSub *v) { v->put_FileName(srt.c_str()); }, false,
       true},
      {"placed near the top",
       [&](IDirectVobSub *v) {
         v->put_FileName(srt.c_str());
         // The numbers are percentages across and down the picture. 30 % of 240 rows is row 72,
         // which leaves some room before the top region ends at row 96.
         v->put_Placement(true, 50, 30);
       },
       true, false},
      {"hidden",
       [&](IDirectVobSub *v) {
         v->put_FileName(srt.c_str());
         v->put_HideSubtitles(true);
       },
       false, false},
      {"delayed past the picture",
       [&](IDirectVobSub *v) {
         v->put_FileName(srt.c_str());
         // The delay of 1000 ms moves the cue to 1.5 s to 2.5 s, after the picture at 1.05 s. The
         // equal multiplier and divisor leave the speed as it is.
         v->put_SubtitleTiming(1000, 1000, 1000);
       },
       false, false},
      {"no subtitle file", [](IDirectVobSub *) {}, false, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QString error;
    const Change change = pictureChange(row.setUp, &error);
    // Comes before the region checks because the rows that expect no change would otherwise pass
    // when no picture was rendered at all.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(change.top, row.top);
    EXPECT_EQ(change.bottom, row.bottom);
  }
}
}  // namespace
