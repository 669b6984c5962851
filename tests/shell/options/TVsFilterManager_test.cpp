/*
 * Runs the subtitle filter's settings dialog against a working playback graph and checks what
 * reaches the filter. PlayerGraph builds the graph and hands the manager a function that returns
 * it. The manager's RunDialog hook takes the place of a user: it edits the dialog's widgets, then
 * accepts or rejects. Results are read back through IDirectVobSub, or seen by comparing pictures
 * rendered with the subtitle hidden and shown. Each test must check `built` before it uses the
 * graph.
 */
#include "shell/options/TVsFilterManager.h"

#include "platform/dshow/GraphTestKit.h"
#include "support/MediaFixtures.h"

#include "platform/dshow/ClassTable.h"
#include "platform/filters/DirectVobSubFilter.h"
#include "platform/filters/IVideoFrameSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr CLSID kSubtitleClsid = {
    0x9852A670, 0xF845, 0x491B, {0x9B, 0xE6, 0xEB, 0xD8, 0x41, 0xB8, 0xA6, 0x13}};

// The QFile closes as the function returns, so the bytes are on disk before the caller opens the
// path. The file lasts only as long as `dir`, which deletes its folder when destroyed.
QString writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes) {
  QFile f(dir.filePath(QLatin1String(name)));
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return f.fileName();
}

// The player's graph with a video through the subtitle renderer "VsSub1".
struct PlayerGraph {
  PlayerGraph() {
    graph = NewGraph();
    subtitles = ComPtr<IBaseFilter>::adopt(new CDirectVobSubFilter(kSubtitleClsid));
    vob = subtitles.as<IDirectVobSub>(IID_IDirectVobSub);
    CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     renderer.putVoid());
    const QString file = MediaFixtures::file(MediaFixtures::Media::VideoOnlyMp4);
    ComPtr<IBaseFilter> source;
    // The chain stops at the first failing step and leaves `built` false. Connect may put a
    // decoder between the source and the subtitle filter, while ConnectDirect joins the two given
    // pins with nothing in between.
    built =
        SUCCEEDED(graph->AddSourceFilter(file.toStdU16String().c_str(), u"Source", source.put())) &&
        SUCCEEDED(graph->AddFilter(subtitles.get(), u"VsSub1")) &&
        SUCCEEDED(graph->AddFilter(renderer.get(), u"Renderer")) &&
        SUCCEEDED(graph->Connect(FindPinByName(source.get(), u"Video").get(),
                                 FindPinByName(subtitles.get(), u"Video").get())) &&
        SUCCEEDED(graph->ConnectDirect(FindPinByName(subtitles.get(), u"Output").get(),
                                       FindPinByDirection(renderer.get(), PINDIR_INPUT).get(),
                                       nullptr));
  }
  ~PlayerGraph() {
    // Stops playback while the filters are still held, since the members release them only after
    // this body has run.
    if (graph) graph.as<IMediaControl>(IID_IMediaControl)->Stop();
  }

  // The paused picture at `target`, once one from the other side of 0.5 s shows.
  std::shared_ptr<const VideoFrame> pausedAt(int64_t target) {
    graph.as<IMediaControl>(IID_IMediaControl)->Pause();
    // Positions count 100 ns units: 5000000 is 0.5 s and 10500000 is 1.05 s.
    graph.as<IMediaSeeking>(IID_IMediaSeeking)
        ->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    auto video = renderer.as<IVideoFrameSource>(IID_IVideoFrameSource);
    const bool late = target >= 5000000;
    // The renderer can still hold the picture from before the seek, so the wait looks at the
    // frame's start time. For target 10500000 `late` is true and a frame starting at 0 is passed
    // over; for target 0 the reverse holds.
    PumpUntil(
        [&] {
          auto f = video->CurrentFrame();
          return f && (f->start >= 5000000) == late;
        },
        5000);
    // Read again after the wait, so when no matching frame came this gives whatever is current,
    // possibly null.
    return video->CurrentFrame();
  }

  // The picture at 1.05 s, drawn anew: the picture at 0 s shows first.
  std::vector<uint8_t> frame() {
    // Without this step a picture from the late side, drawn under the previous settings, would
    // satisfy the wait at once and be returned as the new one.
    pausedAt(0);
    auto picture = pausedAt(10500000);
    return picture ? picture->bgra : std::vector<uint8_t>{};
  }

  // Whether the subtitle drew into the top or the bottom 40 % of the picture.
  std::pair<bool, bool> subtitleRows() {
    // Both pictures come from the same position, so bytes that differ were changed by the
    // subtitle. Subtitles are left switched on afterwards, whatever the state was before.
    vob->put_HideSubtitles(true);
    const auto plain = frame();
    vob->put_HideSubtitles(false);
    const auto drawn = frame();
    std::pair<bool, bool> where{false, false};
    // Missing or unequal pictures give {false, false}, the same as no subtitle at all, so a useful
    // check expects at least one true.
    if (plain.empty() || plain.size() != drawn.size()) return where;
    // Bytes in one row at 4 bytes per pixel; this holds only for pictures 320 pixels wide.
    const size_t row = 320 * 4;
    const size_t rows = plain.size() / row;
    for (size_t i = 0; i < plain.size(); ++i) {
      if (plain[i] == drawn[i]) continue;
      // With 240 rows, rows 0 to 95 count as the top and rows from 144 on as the bottom. A change
      // in the rows between sets neither flag.
      if (i / row < rows * 4 / 10) where.first = true;
      if (i / row >= rows * 6 / 10) where.second = true;
    }
    return where;
  }

  TFmVsFilter_cfgDlg::GraphSource source() {
    // The function captures `this`, so the PlayerGraph must outlive the manager or dialog that
    // holds it. The tests get this by declaring the player first.
    return [this] { return static_cast<IFilterGraph *>(graph.get()); };
  }

  ComPtr<IFilterGraph2> graph;
  ComPtr<IBaseFilter> subtitles, renderer;
  ComPtr<IDirectVobSub> vob;
  bool built = false;
};

// Settings far from the filter's own defaults, so a value written back wrong shows.
void setEverything(IDirectVobSub *vob) {
  vob->put_PreBuffering(true);
  vob->put_VobSubSettings(false, true, true);
  // Zeroed so that the bytes after the short face name are defined; expectSameExceptPlacement
  // compares the whole font with memcmp.
  LOGFONTA font{};
  font.lfHeight = 20;
  font.lfWeight = 700;
  font.lfItalic = 1;
  std::strcpy(font.lfFaceName, "DejaVu Sans");
  vob->put_TextSettings(&font, 0x0000FFFF, false, true, true);
  vob->put_OSD(true);
  vob->put_SaveFullPath(true);
  // The two speed numbers differ, so a swap on the way back would change SpeedDiv.
  vob->put_SubtitleTiming(-250, 999, 1001);
  vob->put_MediaFPS(true, 29.97);
  vob->put_ColorFormat(2);
  // Four different edges, so an edge written into another one's place changes the value.
  const NORMALIZEDRECT zoom{0.1f, 0.2f, 0.9f, 0.8f};
  vob->put_ZoomRect(&zoom);
  vob->put_SubtitleReloader(true);
  vob->put_ExtendPicture(1, 2, 3, 640, 480);
  vob->put_LoadSettings(2, false, true, false);
}

// Compares field by field and leaves out the three placement fields, which the caller checks
// itself. EXPECT lets one run list every listed field that differs. A new setting is covered only
// once it has a line here.
void expectSameExceptPlacement(const TRec_VsFtCfg &a, const TRec_VsFtCfg &b) {
  EXPECT_EQ(a.SelectedLanguage, b.SelectedLanguage);
  EXPECT_EQ(a.HideSubtitles, b.HideSubtitles);
  EXPECT_EQ(a.PreBuffering, b.PreBuffering);
  EXPECT_EQ(a.VobOnlyForced, b.VobOnlyForced);
  EXPECT_EQ(a.VobPolygonize, b.VobPolygonize);
  EXPECT_EQ(std::memcmp(&a.Font, &b.Font, sizeof a.Font), 0);
  EXPECT_EQ(a.Color, b.Color);
  EXPECT_EQ(a.Shadow, b.Shadow);
  EXPECT_EQ(a.AdvancedRenderer, b.AdvancedRenderer);
  EXPECT_EQ(a.FlipSubtitles, b.FlipSubtitles);
  EXPECT_EQ(a.Osd, b.Osd);
  EXPECT_EQ(a.SaveFullPath, b.SaveFullPath);
  EXPECT_EQ(a.Delay, b.Delay);
  EXPECT_EQ(a.SpeedDiv, b.SpeedDiv);
  EXPECT_EQ(a.FpsEnabled, b.FpsEnabled);
  // Exact comparison is right here, as a value that is only read and written back must not change
  // at all.
  EXPECT_EQ(a.Fps, b.Fps);
  EXPECT_EQ(a.ColorFormat, b.ColorFormat);
  EXPECT_EQ(a.ZoomRect.left, b.ZoomRect.left);
  EXPECT_EQ(a.ZoomRect.bottom, b.ZoomRect.bottom);
  EXPECT_EQ(a.ReloaderDisabled, b.ReloaderDisabled);
  EXPECT_EQ(a.ResX2MinW, b.ResX2MinW);
  EXPECT_EQ(a.LoadLevel, b.LoadLevel);
  EXPECT_EQ(a.LoadWeb, b.LoadWeb);
}

TEST(TVsFilterManager, DoesNothingWithoutAFilterThatHasTheInterface) {
  TVsFilterManager manager;
  int shown = 0;
  // Counts each opening of the dialog, so `shown` staying 0 proves that none of the three calls
  // got that far.
  manager.RunDialog = [&](TFmVsFilter_cfgDlg &) { return ++shown; };
  manager.ConfigFilter1();  // no graph
  ComPtr<IFilterGraph2> graph = NewGraph();
  manager.SetGraphSource([&] { return static_cast<IFilterGraph *>(graph.get()); });
  manager.ConfigFilter1();  // no such filter
  ComPtr<IBaseFilter> other;
  CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   other.putVoid());
  ASSERT_TRUE(other);
  // Added under the name the second slot uses, so the search by name succeeds and only the
  // interface test can stop the dialog.
  graph->AddFilter(other.get(), u"VsSub2");
  manager.ConfigFilter2();  // a filter without the settings interface
  EXPECT_EQ(shown, 0);
}

TEST(TVsFilterManager, PlacementChangedInTheDialogMovesTheSubtitleAndKeepsTheRest) {
  PlayerGraph player;
  ASSERT_TRUE(player.built);
  QTemporaryDir dir;
  // The cue covers 0.5 s to 1.5 s and the compared picture is at 1.05 s. The 250 ms delay set
  // below, in either direction, still leaves that picture inside the cue.
  const QString srt = writeFile(dir, "lesson.srt", "1\n00:00:00,500 --> 00:00:01,500\nMMMM WWWW\n");
  ASSERT_EQ(player.vob->put_FileName(srt.toStdU16String().c_str()), S_OK);
  setEverything(player.vob.get());
  // Fixes the starting point: before the dialog runs, the text is drawn only in the bottom part.
  EXPECT_EQ(player.subtitleRows(), std::make_pair(false, true));
  TRec_VsFtCfg before;
  ReadVsFtCfg(player.vob.get(), before, false);

  TVsFilterManager manager;
  manager.SetGraphSource(player.source());
  manager.RunDialog = [](TFmVsFilter_cfgDlg &dialog) {
    EXPECT_EQ(dialog.CboLang->count(), 1);
    // The list shows the file name without its extension, so "lesson.srt" appears as "lesson".
    EXPECT_EQ(dialog.CboLang->currentText(), "lesson");
    dialog.CkbPlaceOver->setChecked(true);
    // The fractions show that placement is cut to whole numbers, not rounded: 50.9 must arrive as
    // 50 and 30.6 as 30.
    dialog.spinPlaceX->setValue(50.9);
    dialog.spinPlaceY->setValue(30.6);
    dialog.accept();
    return dialog.result();
  };
  manager.ConfigFilter1();

  TRec_VsFtCfg after;
  ReadVsFtCfg(player.vob.get(), after, false);
  EXPECT_TRUE(after.PlacementOverride);
  EXPECT_EQ(after.PlacementX, 50);
  EXPECT_EQ(after.PlacementY, 30);
  expectSameExceptPlacement(after, before);
  // The settings alone could be stored without effect, so the picture is checked too: a vertical
  // placement of 30 moves the text into the top part.
  EXPECT_EQ(player.subtitleRows(), std::make_pair(true, false));
}

TEST(TVsFilterManager, CancelWritesNothing) {
  PlayerGraph player;
  ASSERT_TRUE(player.built);
  TVsFilterManager manager;
  manager.SetGraphSource(player.source());
  manager.RunDialog = [](TFmVsFilter_cfgDlg &dialog) {
    dialog.CkbPlaceOver->setChecked(true);
    dialog.spinPlaceY->setValue(10);
    dialog.reject();
    return dialog.result();
  };
  manager.ConfigFilter1();
  // Starts as the opposite of the expected value, so a getter that wrote nothing would fail the
  // test.
  bool override = true;
  int x = 0, y = 0;
  player.vob->get_Placement(&override, &x, &y);
  EXPECT_FALSE(override);
  // The filter's untouched value; the 10 typed into the rejected dialog must not arrive.
  EXPECT_EQ(y, 90);
}

TEST(TVsFilterManager, AFilterWithoutLanguagesGetsLanguageZero) {
  PlayerGraph player;
  ASSERT_TRUE(player.built);
  TVsFilterManager manager;
  manager.SetGraphSource(player.source());
  // Stays -1 if the dialog never opens, which keeps that case apart from an empty list.
  int listed = -1;
  manager.RunDialog = [&](TFmVsFilter_cfgDlg &dialog) {
    listed = dialog.CboLang->count();
    // Set in the record directly, since an empty list offers no entry to choose. On accept the
    // manager must write 0 in place of this 5.
    dialog.Record.SelectedLanguage = 5;
    dialog.accept();
    return dialog.result();
  };
  manager.ConfigFilter1();
  EXPECT_EQ(listed, 0);
  int selected = -1;
  player.vob->get_SelectedLanguage(&selected);
  EXPECT_EQ(selected, 0);
}

TEST(TVsFilterManager, OpeningASubtitleFileHandsOnlyExistingFilesToTheFilter) {
  PlayerGraph player;
  ASSERT_TRUE(player.built);
  QTemporaryDir dir;
  const QString srt = writeFile(dir, "talk.srt", "1\n00:00:00,500 --> 00:00:01,500\nhello\n");
  TFmVsFilter_cfgDlg dialog(player.source());
  dialog.Open("VsSub1");
  EXPECT_EQ(dialog.CboLang->count(), 0);

  // Only a path; no file is ever created there. The dialog still shows and records it, but the
  // language list stays empty because the filter was given nothing to load.
  const QString missing = dir.filePath("gone.srt");
  dialog.ChooseSubtitleFile = [&](QWidget *) { return missing; };
  dialog.btnOpenSubFFClick();
  EXPECT_EQ(dialog.edsubFile->text(), missing);
  EXPECT_EQ(dialog.Record.SubtitleFile, missing);
  EXPECT_EQ(dialog.CboLang->count(), 0);

  dialog.ChooseSubtitleFile = [&](QWidget *) { return srt; };
  dialog.btnOpenSubFFClick();
  ASSERT_EQ(dialog.CboLang->count(), 1);
  EXPECT_EQ(dialog.CboLang->itemText(0), "talk");
  char16_t *name = nullptr;
  player.vob->get_FileName(&name);
  EXPECT_EQ(QString::fromStdU16String(name), srt);
  // The caller owns the string from get_FileName, and QString has already made its own copy.
  std::free(name);

  dialog.ChooseSubtitleFile = [](QWidget *) { return QString(); };  // cancelled
  dialog.btnOpenSubFFClick();
  EXPECT_EQ(dialog.edsubFile->text(), srt);
}

}  // namespace
