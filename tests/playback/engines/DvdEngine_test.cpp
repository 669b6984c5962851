/*
 * Drives the DVD navigator, the controller above it and the player's adapter on top, mostly
 * against a fake graph, window and clock. A call passes down through these layers to the graph,
 * which logs commands in the order they arrive, and the tests compare that log. Answers travel
 * back up from fields the test has set, where the active flag and the domain decide whether a
 * command gets through at all. The last test uses the real window with its own graph instead.
 */
#include "EngineHostFake.h"
#include "playback/player/PlayerFakes.h"
#include "support/ScriptedMessageBox.h"

#include "playback/engines/DvdController.h"
#include "playback/engines/DvdNavigator.h"
#include "playback/engines/DvdWindow.h"
#include "playback/engines/IDvdWindow.h"
#include "playback/engines/Tmp_base_fun_Dvd.h"
#include "playback/player/Tmp_base.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The numbers aren't padded: one minute, one second and 12 frames read "0:1:1.12".
QString TimeText(const DvdTimecode &t) {
  return QStringLiteral("%1:%2:%3.%4").arg(t.hours).arg(t.minutes).arg(t.seconds).arg(t.frames);
}

// A navigator that answers from its fields and logs every command.
class FakeDvdGraph : public IDvdGraph {
 public:
  bool Active() override { return active; }
  // Switching the graph on or off isn't logged, so tests look at the field itself.
  void SetActive(bool on) override { active = on; }
  bool DvdMode() override { return dvdMode; }
  State GraphState() override { return state; }
  void Run() override { Log("run"), state = State::Running; }
  void Pause() override { Log("pause"), state = State::Paused; }
  void Stop() override { Log("stop"), state = State::Stopped; }
  void ClearGraph() override { Log("clear"); }
  // The status is handed out whatever the result, so a failing render can carry details too.
  qint32 RenderDvd(const QString &path, DvdRenderStatus *out) override {
    Log("render " + path);
    *out = status;
    return renderResult;
  }
  void ConfigureEvents() override { Log("events"); }
  // Queries leave no line in the log, which keeps the compared lists down to commands.
  bool CurrentDomain(qint32 *d) override { return *d = domain, true; }
  bool PlayForwards(double speed) override { return Log(QStringLiteral("forwards %1").arg(speed)); }
  bool PlayAtTime(const DvdTimecode &t, quint32 flags) override {
    return Log(QStringLiteral("at %1 flags %2").arg(TimeText(t)).arg(flags));
  }
  bool PlayNextChapter(quint32 flags) override { return Log(QStringLiteral("next %1").arg(flags)); }
  bool PlayPrevChapter(quint32 flags) override { return Log(QStringLiteral("prev %1").arg(flags)); }
  bool ShowMenu(qint32 menu) override { return Log(QStringLiteral("menu %1").arg(menu)); }
  bool CurrentLocation(DvdLocation *l) override { return *l = location, true; }
  bool TotalTitleTime(DvdTimecode *t, quint32 *flags) override {
    *t = total;
    *flags = totalFlags;
    return true;
  }
  bool DiscId(quint64 *id) override { return *id = discId, true; }
  bool SaveBookmark(const QString &file) override { return Log("save " + file); }
  bool RestoreBookmark(const QString &file) override { return Log("restore " + file); }

  // The result is true so that a command can log itself and report success in one expression.
  bool Log(const QString &line) {
    log << line;
    return true;
  }

  bool active = false;
  bool dvdMode = true;
  State state = State::Stopped;
  qint32 domain = kDvdDomainTitle;
  DvdLocation location;
  DvdTimecode total;
  quint32 totalFlags = 1;
  quint64 discId = 4711;
  qint32 renderResult = kDvdRenderOk;
  DvdRenderStatus status;
  QStringList log;
};

class FakeDvdWindow : public IDvdWindow {
 public:
  void SetCaption(const QString &text) override { caption = text; }
  void ShowVideoOnFilmPanel() override { log << "video on film panel"; }
  void TakeVideoBack() override { log << "video back"; }
  void TakeFocus() override { log << "focus"; }
  QString caption;
  QStringList log;
};

// Members are built in the order they are declared, so the graph, window, clock and folder must
// stay above the navigator and controller that are built from them.
struct DvdRig {
  DvdRig() : navigator(graph), controller(navigator, window, clock, folder.path()) {
    clock.now = 100000;
  }
  FakeDvdGraph graph;
  FakeDvdWindow window;
  FakeClock clock;
  QTemporaryDir folder;
  DvdNavigator navigator;
  DvdController controller;
};

TEST(DvdNavigator, SeekAsksForTheTimecodeOfTheRate) {
  DvdRig rig;
  rig.graph.active = true;
  rig.navigator.DvdNavSeekMs(61500);
  // 61500 ms is 1 min 1 s and half a second, and half of 25 frames is 12.5, cut to 12. The stopped
  // graph is set running before the seek.
  EXPECT_EQ(rig.graph.log, (QStringList{"run", "at 0:1:1.12 flags 4"}));

  rig.graph.log.clear();
  rig.graph.domain = 2;  // in a menu: no run, the navigator still seeks
  rig.navigator.DvdNavPlayAtMs(1500, 0);
  // A pause in a menu doesn't reach the graph, so the log holds the seek alone.
  rig.navigator.DvdNavPause();
  EXPECT_EQ(rig.graph.log, (QStringList{"at 0:0:1.12 flags 0"}));
}

TEST(DvdNavigator, TotalTimeTakesTheRateFromItsFlags) {
  // At 25 fps a frame lasts 40 ms, so 1:02:03 and 12 frames are 3723000 + 480 ms. At 29.97 fps, 30
  // frames take 1001 ms and not a full second, and the rate is kept as 29 with a fraction of 97.
  struct Row {
    const char *name;
    DvdTimecode total;
    quint32 flags;
    qint64 ms;
    qint32 fps, fraction;
  } rows[] = {
      {"25 fps", {1, 2, 3, 12}, 1, 3723480, 25, 0},
      {"30 fps", {0, 0, 1, 15}, 2, 1500, 30, 0},
      {"30 fps, other flag", {0, 0, 1, 15}, 8, 1500, 30, 0},
      {"29.97 fps", {0, 0, 0, 30}, 4, 1001, 29, 97},
      {"unknown flags are 25 fps", {0, 0, 2, 0}, 0, 2000, 25, 0},
      {"all zero is unknown", {0, 0, 0, 0}, 1, -1, 25, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    DvdRig rig;
    rig.graph.active = true;
    // An impossible rate to begin with shows that each row sets it, even the one whose total is
    // unknown.
    rig.navigator.DvdFps = 99;
    rig.graph.total = row.total;
    rig.graph.totalFlags = row.flags;
    EXPECT_EQ(rig.navigator.DvdNavTotalTimeMs(), row.ms);
    EXPECT_EQ(rig.navigator.DvdFps, row.fps);
    EXPECT_EQ(rig.navigator.DvdFpsFraction, row.fraction);
  }
}

TEST(DvdNavigator, WithoutAnActiveGraphQueriesGiveDefaultsAndCommandsStayHome) {
  for (bool activeWithoutDvdMode : {false, true}) {
    SCOPED_TRACE(activeWithoutDvdMode);
    DvdRig rig;
    rig.graph.active = activeWithoutDvdMode;
    rig.graph.dvdMode = false;
    // The graph holds a real place and length here, so the defaults below can't have come from it.
    rig.graph.location = {1, 2, {0, 0, 5, 0}, 1};
    rig.graph.total = {1, 0, 0, 0};
    EXPECT_EQ(rig.navigator.DvdNavDomain(), kDvdDomainFirstPlay);
    EXPECT_EQ(rig.navigator.DvdNavLocation().title, 0u);
    EXPECT_EQ(rig.navigator.DvdNavTotalTimeMs(), -1);
    EXPECT_EQ(rig.navigator.DvdNavCurrentTime100ns(), 0);
    EXPECT_EQ(rig.navigator.DvdNavDiscId(), QStringLiteral("999999999"));
    // A graph that is active without DVD mode is checked for its queries only.
    if (activeWithoutDvdMode) continue;
    rig.navigator.DvdNavSeekMs(1000);
    rig.navigator.DvdNavStop();
    rig.controller.DvdNextChapter();
    rig.controller.DvdTitleMenu();
    EXPECT_TRUE(rig.graph.log.isEmpty());
  }
}

TEST(DvdController, RenderProblemsAreReportedAndLeaveTheGraphCleared) {
  // With every problem set at once, the row below also fixes the order in which the messages
  // appear.
  DvdRenderStatus everything;
  everything.videoPortError = QStringLiteral("No video port.");
  everything.volumeInvalid = everything.volumeUnknown = true;
  everything.noLine21In = everything.noLine21Out = true;
  everything.streamsFailed = 2;
  struct Row {
    const char *name;
    qint32 result;
    DvdRenderStatus status;
    QStringList messages;
  } rows[] = {
      {"partial render, every problem",
       kDvdPartial,
       everything,
       {"No video port.", "The specified DVD volume to be played does not exist.",
        "No DVD volume is specified or isn't found.",
        "The video decoder doesn't produce line 21 (closed captioning) data.",
        "The video decoder can't be shown as closed captioning on video due to a problem with "
        "graph building.",
        "Can't render one or more stream."}},
      {"render failure",
       kDvdRenderFail,
       {},
       {"Some basic error occurred in building the graph.\rPossibilities include the DVD "
        "Navigator filter or the video or audio renderer not instantiating,\ra trivial "
        "connection or pin enumeration failing, or none of the streams rendering."}},
      {"not enough decoders",
       kDvdDecodersShort,
       {},
       {"There isn't enough hardware or software decoders to decode all streams."}},
      {"invalid argument", kDvdInvalidArg, {}, {"Invalid Argument."}},
      {"no navigator here",
       kDvdNotAvailable,
       {},
       {"DVD navigation is not available on this system."}},
      {"other failure, silent", qint32(0x80004005), {}, {}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedMessageBox box;
    DvdRig rig;
    rig.graph.renderResult = row.result;
    rig.graph.status = row.status;
    rig.controller.OpenDvdGraph(QStringLiteral("/media/disc"));
    QStringList shown;
    for (const auto &s : box.shown()) shown << s.text;
    EXPECT_EQ(shown, row.messages);
    // Even a failure that shows no message clears the graph, and none of these rows gets as far as
    // running it.
    EXPECT_EQ(rig.graph.log, (QStringList{"render /media/disc", "clear"}));
    EXPECT_FALSE(rig.graph.active);
    EXPECT_TRUE(rig.window.caption.isEmpty());
  }
}

TEST(DvdController, OpensRunsAndResumes) {
  ScriptedMessageBox box;
  DvdRig rig;
  rig.controller.OpenDvdGraph(QString());
  EXPECT_EQ(rig.graph.log, (QStringList{"render ", "run", "events"}));
  EXPECT_TRUE(rig.graph.active);
  EXPECT_EQ(rig.window.caption, QStringLiteral("opened"));
  rig.graph.log.clear();
  // Emptied so that the caption seen after the second open must have been set by it.
  rig.window.caption.clear();
  rig.controller.OpenDvdGraph(QString());
  // The graph is still active, so the disc isn't rendered again: it runs on at normal speed.
  EXPECT_EQ(rig.graph.log, (QStringList{"run", "forwards 1"}));
  EXPECT_EQ(rig.window.caption, QStringLiteral("opened"));
  EXPECT_TRUE(box.shown().isEmpty());
}

TEST(DvdController, BookmarkIsKeptPerDisc) {
  DvdRig rig;
  const QString bookmark = rig.folder.filePath("fileOpts/dvdbmk/4711.mrk");
  rig.controller.DvdOpen();  // nothing open yet: nothing to save
  EXPECT_EQ(rig.graph.log, (QStringList{"render ", "run", "events"}));
  EXPECT_EQ(rig.window.log, (QStringList{"focus"}));

  rig.graph.log.clear();
  rig.controller.DvdBookmarkSaveLoad(false);  // no bookmark yet: nothing restored
  rig.controller.DvdStop();
  // The bookmark is saved before the graph is cleared. The file is named after the disc id, so
  // each disc has its own.
  EXPECT_EQ(rig.graph.log, (QStringList{"save " + bookmark, "clear"}));
  EXPECT_TRUE(QDir(rig.folder.filePath("fileOpts/dvdbmk")).exists());
  EXPECT_FALSE(rig.graph.active);

  // The fake graph only logs a save and writes nothing, so the test puts an empty file there for
  // the load to find.
  QFile file(bookmark);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The stop above switched the graph off.
  rig.graph.active = true;
  rig.graph.log.clear();
  rig.controller.DvdBookmarkSaveLoad(false);
  EXPECT_EQ(rig.graph.log, (QStringList{"restore " + bookmark}));
}

TEST(DvdController, PositionRunsOnBetweenTheNavigatorsSteps) {
  DvdRig rig;
  rig.graph.active = true;
  rig.graph.location.time = {0, 0, 10, 0};
  EXPECT_EQ(rig.controller.DvdGetPositionMs(), 10000);
  rig.clock.now += 300;
  // The navigator still says 10 s, so the 300 ms passed on the clock are added to it. The later
  // 400 ms add up with these to 10700.
  EXPECT_EQ(rig.controller.DvdGetPositionMs(), 10300);
  EXPECT_EQ(rig.window.caption, QStringLiteral("10300"));
  rig.clock.now += 400;
  EXPECT_EQ(rig.controller.DvdGetPositionMs(), 10700);
  // The navigator moved on: its time holds, and runs on from there.
  rig.graph.location.time = {0, 0, 11, 0};
  rig.clock.now += 100;
  // Running on would give 10800, but a new time from the navigator takes over and becomes the base
  // for the next 200 ms.
  EXPECT_EQ(rig.controller.DvdGetPositionMs(), 11000);
  rig.clock.now += 200;
  EXPECT_EQ(rig.controller.DvdGetPositionMs(), 11200);
  // After more than a second the navigator's time is taken as it is.
  rig.clock.now += 1001;
  // Running on would have given 12201. The position drops back to the navigator's 11000 instead,
  // even though 11200 was reported before.
  EXPECT_EQ(rig.controller.DvdGetPositionMs(), 11000);
}

TEST(DvdController, VideoWindowGoesToTheFilmPanelAndBackWithAStop) {
  DvdRig rig;
  rig.graph.active = true;
  // False puts the video on the film panel. True takes it back and also stops the disc, which is
  // why the graph ends up cleared and inactive.
  rig.controller.DvdShowVideoWindow(false);
  EXPECT_TRUE(rig.controller.Shown);
  rig.controller.DvdShowVideoWindow(true);
  EXPECT_EQ(rig.window.log, (QStringList{"video on film panel", "video back"}));
  EXPECT_FALSE(rig.graph.active);
  EXPECT_TRUE(rig.graph.log.contains("clear"));
}

TEST(Tmp_base_fun_Dvd, AdapterWorksThroughTheController) {
  DvdRig rig;
  Tmp_base player;
  Tmp_base_fun_Dvd adapter(player, rig.controller);
  EXPECT_EQ(adapter.OpenFile(QStringLiteral("disc.dvdt")), 0);
  rig.graph.total = {0, 1, 0, 0};
  rig.graph.location.time = {0, 0, 2, 5};
  EXPECT_EQ(adapter.GetDurationMs(), 60000);
  // Five frames at 25 fps are 200 ms. The fake clock stands still, so nothing is added, and the
  // same place in units of 100 ns is 2200 * 10000.
  EXPECT_EQ(adapter.GetPositionMs(), 2200);
  EXPECT_EQ(adapter.GetPosition100ns(), 22000000);
  // Opening has already set the graph running, with no separate call to play.
  EXPECT_TRUE(adapter.IsPlaying());
  adapter.Pause();
  EXPECT_TRUE(adapter.IsPaused());
  rig.graph.log.clear();
  EXPECT_EQ(adapter.SetPositions(1, 1, 61500, 70000), 0);
  // The stop position is kept in the player's marks, while the graph is told only of the start.
  // The graph was paused, so it has to run again before the seek.
  EXPECT_EQ(player.Marks().StopMs, 70000);
  EXPECT_EQ(rig.graph.log, (QStringList{"run", "at 0:1:1.12 flags 4"}));
  EXPECT_EQ(adapter.GetAspectMode(), 1);
}

// This system has no DVD navigator: opening says so and fails.
TEST(Tmp_base_fun_Dvd, OpeningADiscReportsTheMissingNavigator) {
  ScriptedMessageBox box;
  FakeEngineHost host;
  DvdWindow window(host);
  FakeClock clock;
  QTemporaryDir folder;
  // The navigator works on the graph that the real window owns, so the window has to be made
  // first.
  DvdNavigator navigator(window.DvdGraph);
  DvdController controller(navigator, window, clock, folder.path());
  Tmp_base player;
  Tmp_base_fun_Dvd adapter(player, controller);
  EXPECT_LT(adapter.OpenFile(QStringLiteral("disc.dvdt")), 0);
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, QStringLiteral("DVD navigation is not available on this system."));
  // An unknown length is -1, while an unknown position reads as 0.
  EXPECT_EQ(adapter.GetDurationMs(), -1);
  EXPECT_EQ(adapter.GetPositionMs(), 0);
  EXPECT_FALSE(adapter.IsPlaying());

  // The video window can change places with no disc open. The stop that comes with taking it back
  // has nothing to save, so no bookmark folder appears.
  controller.DvdShowVideoWindow(false);
  EXPECT_EQ(window.VideoWindow->parentWidget(), &host.filmPanel);
  controller.DvdShowVideoWindow(true);
  EXPECT_EQ(window.VideoWindow->parentWidget(), &window);
  EXPECT_FALSE(QDir(folder.filePath("fileOpts")).exists());
}

}  // namespace
