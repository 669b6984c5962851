// Set SONVERA_SCREENSHOT_DIR to keep a picture of the full-screen bar.
#include "playback/study_bar/TFmSrtBar.h"

#include "aatext/TAAEffect.h"
#include "aatext/TAATextW.h"
#include "aatext/TSnvAATntLabel.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/IFullScreenSteps.h"
#include "playback/study_bar/ISrtBarCommands.h"
#include "playback/study_bar/ISrtBarFonts.h"
#include "playback/study_bar/ISrtBarGrip.h"
#include "playback/study_bar/ScreenState.h"
#include "playback/study_bar/TLabelAgent.h"

#include "SentenceRig.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// The sentences are 500 ms apart. The tests tick the bar at 1200 ms, which lies inside the first
// one.
const char *kBarSrt = R"(1
00:00:01,000 --> 00:00:02,500
我們明天早上在車站見面吧。

2
00:00:03,000 --> 00:00:04,000
two
)";

// The main window's and the options window's sides of the bar's window.
class FakeWindowHost : public ISrtBarGrip,
                       public ISrtBarFonts,
                       public ISrtBarCommands,
                       public IFullScreenSteps {
 public:
  FakeWindowHost() {
    // The tests do not show the grip panel, which is why they ask the labels isVisibleTo(&grip)
    // instead of isVisible().
    grip.resize(640, 80);
    QFont font("WenQuanYi Micro Hei");
    font.setPointSize(24);
    sample.setFont(font);
    sample.SetFontColor(kClWhite);
  }
  QWidget *GripPanel() override { return &grip; }
  void GripMousePress(const QPoint &) override {}
  void GripMouseMove(const QPoint &) override {}
  // The flag is ignored here and in SampleEffect, so both of its values get the same label and
  // effect.
  TSnvAATntLabel *SampleLabel(bool) override { return &sample; }
  const TAAEffect &SampleEffect(bool) override { return effect; }
  void EditSubtitleFont(bool) override {}
  void SaveOptions() override { ++saves; }
  void RunUseAAText() override {}
  void RunShowHideSub() override {}
  void PreparePopup(QMenu *) override {}
  void SetSharedSubtitleMenu(const QList<QAction *> &entries) override { shared = entries; }
  void RunScriptExport() override {}
  void RunWaveformDictation() override {}
  void RunLrcTrimmer() override { ++trimmerRuns; }
  void DropFiles(const QStringList &) override {}
  void CommitEditorEdits() override {}
  bool FullScreenChecked() override { return fullScreen; }
  bool ShowWformChecked() override { return waveform; }
  void SetShowWformChecked(bool on) override { waveform = on; }
  void CloseCompareWindow() override {}
  bool FilmBottomLayoutChecked() override { return filmBottom; }
  // The layout calls change the flag that FilmBottomLayoutChecked reports, so a test can see both
  // the switch to this layout and its undoing.
  void RunFilmBottomLayout() override { filmBottom = true; }
  void RunNormalLayout() override { filmBottom = false; }
  void ReapplyLayout() override {}
  void SetFullScreenButton(QObject *, bool) override {}
  void SetTopBaseLayoutEnabled(bool) override {}
  void SetNoteInFullScreenVisible(bool) override {}
  void DockNoteWindowBack() override {}
  void MoveControlPanel(bool) override {}
  void SetMainWindowVisible(bool on) override { mainVisible = on; }

  QWidget grip;
  TSnvAATntLabel sample;
  TAAEffect effect;
  QList<QAction *> shared;
  int saves = 0;
  int trimmerRuns = 0;
  bool fullScreen = false;
  bool waveform = true;
  bool filmBottom = false;
  bool mainVisible = true;
};

class SrtBarWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running on a rig that is not ready.
    ASSERT_TRUE(rig.ready);
    // The screen state is a global shared by all tests in the program, so it is set here and put
    // back in TearDown.
    MainScreenState = kScreenWindowed;
    bar.SetHost(&rig.host);
    bar.SetControls(&rig.host);
    bar.SetMainSubtitle(&rig.host);
    bar.SetGrip(&windowHost);
    bar.SetFonts(&windowHost);
    bar.SetCommands(&windowHost);
    bar.SetFullScreenSteps(&windowHost);
    // The hosts, fonts and commands are handed over before this call and the rebinding below, in
    // the same order of wiring as in the rig.
    bar.iniAfterallFmCreate();
    bar.RebindSubtitle();
    bar.ResetForNewSubtitle();
    bar.ReparentLabel();
  }
  void TearDown() override { MainScreenState = kScreenWindowed; }
  // Switches full screen the way the main window's action does.
  void FullScreen(bool on) {
    // SwitchFullScreen is not told a direction, so the checked state has to change before the
    // call.
    windowHost.fullScreen = on;
    bar.SwitchFullScreen(nullptr);
  }

  SentenceRig rig{kBarSrt};
  FakeWindowHost windowHost;
  // A second bar besides the rig's own, on the same player and host. It is declared last so that
  // it is destroyed before the player and windowHost it refers to.
  TFmSrtBar bar{*rig.player};
};

TEST_F(SrtBarWindowTest, SwitchingTheLabelKindKeepsTextAndTop) {
  bar.showdia(1200);
  bar.Agent().SetTop(7);
  const QString shown = bar.Agent().Text();
  EXPECT_EQ(shown, QStringLiteral("我們明天早上在車站見面吧。"));
  // The bar is not ticked again inside the loop, so SetAAMode itself must carry the text and the
  // top of 7 from one control to the other, in both directions.
  for (bool aa : {true, false}) {
    SCOPED_TRACE(aa);
    bar.SetAAMode(aa);
    EXPECT_EQ(bar.Agent().Text(), shown);
    EXPECT_EQ(bar.Agent().Top(), 7);
    EXPECT_EQ(bar.AAEng->isVisibleTo(&windowHost.grip), aa);
    EXPECT_EQ(bar.LbEng->isVisibleTo(&windowHost.grip), !aa);
    EXPECT_TRUE(aa ? bar.LbEng->text().isEmpty() : bar.AAEng->Text().Lines().isEmpty())
        << "the hidden control is emptied";
  }
}

TEST_F(SrtBarWindowTest, FontSizeItemChecked) {
  // Sizes share an item where the menu has no entry of their own: 33 lands with 32 on item 9, and
  // 10 with 15 on item 0.
  struct Row {
    int size;
    int item;
  } rows[] = {{33, 9}, {32, 9}, {10, 0}, {60, 19}, {15, 0}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.size);
    bar.CheckFontSizeItem(row.size);
    EXPECT_EQ(bar.FontSizeTag, row.item);
    EXPECT_TRUE(bar.Mufontsize_base->actions().at(row.item)->isChecked());
  }
  // An entry whose text is not a number counts as 18 points. The choice still reaches both the
  // bar's label and the sample label, and the options are saved once.
  QAction *broken = bar.Mufontsize_base->actions().at(4);
  broken->setText("big");
  broken->trigger();
  EXPECT_EQ(bar.LbEng->font().pointSize(), 18);
  EXPECT_EQ(windowHost.sample.font().pointSize(), 18);
  EXPECT_EQ(windowHost.saves, 1);
}

TEST_F(SrtBarWindowTest, ThePopupsTrimmerEntryRunsTheTrimmerCommand) {
  // Triggering the action would work even if the popup lacked it, so its place in the menu is
  // checked first.
  ASSERT_TRUE(bar.PopupMenu1->actions().contains(bar.ActLrcTrimmer));
  bar.ActLrcTrimmer->trigger();
  EXPECT_EQ(windowHost.trimmerRuns, 1);
}

TEST_F(SrtBarWindowTest, HintMarkersInAntiAliasedMode) {
  bar.SetAAMode(true);
  // The first flag picks the marker, RdHint_Speak for true and RdHint for false. The last flag
  // decides whether the sentence follows on its own line after <curfont>.
  bar.SetTextWithHint("Speaking.....", true, "one", true);
  EXPECT_EQ(bar.Agent().Text(), "<RdHint_Speak>Speaking.....\r\n<curfont>one");
  bar.SetTextWithHint("Reading...", false, "one", false);
  EXPECT_EQ(bar.Agent().Text(), "<RdHint>Reading...");
  bar.SetAAMode(false);
  // With an empty hint and the plain label, the text is the bare sentence without a marker or line
  // break.
  bar.SetTextWithHint("", false, "one", true);
  EXPECT_EQ(bar.Agent().Text(), "one");
}

TEST_F(SrtBarWindowTest, FullScreenWithoutSubtitleHidesTheBar) {
  // Starting from maximized shows that leaving full screen returns to the earlier state and not to
  // a fixed windowed one.
  MainScreenState = kScreenMaximized;
  rig.host.loaded = false;
  FullScreen(true);
  EXPECT_EQ(MainScreenState, kScreenFull);
  EXPECT_TRUE(rig.player->Screen().FullScreen);
  EXPECT_FALSE(bar.isVisible());
  EXPECT_FALSE(windowHost.mainVisible);
  EXPECT_TRUE(windowHost.filmBottom);
  FullScreen(false);
  EXPECT_EQ(MainScreenState, kScreenMaximized);
  EXPECT_FALSE(rig.player->Screen().FullScreen);
  EXPECT_TRUE(windowHost.mainVisible);
  EXPECT_FALSE(windowHost.filmBottom) << "the layout switched on for full screen is undone";
  EXPECT_TRUE(windowHost.waveform);
}

TEST_F(SrtBarWindowTest, AnchoredBarGrowsUpwards) {
  FullScreen(true);
  ASSERT_TRUE(bar.isVisible());
  EXPECT_FALSE(bar.UseColorKey) << "an audio file has no colour key";
  // In full screen the label is a child of the bar's own window.
  EXPECT_EQ(bar.LbEng->parentWidget(), &bar);
  const int screenHeight = bar.screen()->geometry().height();
  // Ending a drag near the bottom anchors the bar, and ending it at y = 20 further down releases
  // it. On a screen 800 high the bar goes to 680 and its anchored bottom may be at most 780.
  bar.move(10, screenHeight - 120);
  bar.FormEndDock();
  ASSERT_TRUE(bar.Agent().Anchored);
  EXPECT_LE(bar.Agent().AnchorBottom, screenHeight - 20);
  const int bottom = bar.Agent().AnchorBottom;
  bar.SetBarText("one");
  // While anchored, the lower edge stays and the top moves with the height of the text.
  EXPECT_EQ(bar.y() + bar.height(), bottom);
  // Forty lines are more than the lower half is allowed to take, so the top stops at the limit,
  // 410 on a screen 800 high. The bottom is not compared here because the limit on the top comes
  // first.
  bar.SetBarText(QString("line\r\n").repeated(40));
  EXPECT_EQ(bar.y(), screenHeight / 2 + 10) << "never above the middle + 10";
  bar.move(10, 20);
  bar.FormEndDock();
  EXPECT_FALSE(bar.Agent().Anchored);
}

TEST_F(SrtBarWindowTest, Screenshot) {
  FullScreen(true);
  bar.SetAAMode(true);
  bar.showdia(1200);
  EXPECT_GE(bar.AAEng->height(), 24) << "one line of the sample font";
  EXPECT_GE(bar.height(), bar.AAEng->height()) << "the whole line shows";
  const QImage picture = bar.grab().toImage();
  const QString dir = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  if (!dir.isEmpty()) picture.save(QDir(dir).filePath("subtitle_bar.png"));
  // The corner pixel serves as the background colour. A pixel that differs from it at all counts
  // as ink, smoothed edges included.
  const QRgb background = picture.pixel(1, 1);
  int ink = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ink += picture.pixel(x, y) != background;
  EXPECT_GT(ink, 200) << "the sentence is drawn";
}

}  // namespace
