#include "EngineHostFake.h"
#include "playback/player/PlayerFakes.h"
#include "support/ScriptedMessageBox.h"

#include "playback/engines/BassLoader.h"
#include "playback/engines/DvdController.h"
#include "playback/engines/DvdWindow.h"
#include "playback/engines/TEngineWindows.h"
#include "playback/engines/TFmFlash_Obj.h"
#include "playback/engines/TFmFullscreen.h"
#include "playback/engines/TFmRealMediaObj.h"
#include "playback/engines/TRealPlayerCtl.h"
#include "playback/engines/Tmp_base_fun_Bass.h"
#include "playback/player/Tmp_base.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct EnginesRig {
  EnginesRig()
      : engines(host, fullscreen, folder.path()),
        player([this](quint8 kind, Tmp_base &p) { return engines.CreateAdapter(kind, p); }) {
    player.OnWindowStep = [this](quint8 engine) { engines.PlaceWindows(engine); };
  }
  // Who holds the film panel.
  QString OnFilmPanel() const {
    QStringList held;
    if (engines.RealMedia() && engines.RealMedia()->RealControl &&
        engines.RealMedia()->RealControl->parentWidget() == &host.filmPanel)
      held << "real";
    if (engines.Flash() && engines.Flash()->PnlFlash->parentWidget() == &host.filmPanel)
      held << "flash";
    if (engines.DvdVideo() && engines.DvdVideo()->VideoWindow->parentWidget() == &host.filmPanel)
      held << "dvd";
    return held.join(',');
  }

  // An engine that starts BASS leaves it running: it is shut down after the rig, as the program's
  // close does, so the next test's sound device starts afresh (and on the driver that test chose).
  struct BassAfter {
    ~BassAfter() { BassShutdown(); }
  } bassAfter;
  QTemporaryDir folder;
  FakeEngineHost host;
  TFmFullscreen fullscreen;
  TEngineWindows engines;
  Tmp_base player;
};

// The engine choice creates each engine's window once and gives it the film
// panel while that engine plays.
TEST(TEngineWindows, FilmPanelFollowsTheChosenEngine) {
  EnginesRig rig;
  struct Row {
    const char *name;
    bool real, swf, mp3, dvd;
    quint8 engine;
    const char *panel;
  } rows[] = {
      {"DirectShow: no window created", false, false, false, false, kEngineDirectShow, ""},
      {"RealMedia", true, false, false, false, kEngineRealMedia, "real"},
      {"Flash", false, true, false, false, kEngineFlash, "flash"},
      {"BASS: every window gives its place back", false, false, true, false, kEngineBass, ""},
      {"DVD", false, false, false, true, kEngineDvd, "dvd"},
      {"RealMedia again", true, false, false, false, kEngineRealMedia, "real"},
      {"DirectShow", false, false, false, false, kEngineDirectShow, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    rig.player.SetMediaKind(
        {.IsRealFamily = row.real, .IsSwf = row.swf, .IsDvd = row.dvd, .IsMp3 = row.mp3});
    rig.player.SelectEngine(true);
    EXPECT_EQ(rig.player.Engine(), row.engine);
    EXPECT_EQ(rig.OnFilmPanel(), QString(row.panel));
  }
  EXPECT_EQ(rig.engines.RealMedia()->CreationCount, 1);
  EXPECT_EQ(rig.engines.Flash()->CreationCount, 1);
  EXPECT_TRUE(rig.engines.Dvd()->Shown);
  EXPECT_TRUE(
      dynamic_cast<Tmp_base_fun_Bass *>(rig.engines.CreateAdapter(kEngineBass, rig.player).get()));
  EXPECT_FALSE(rig.engines.CreateAdapter(kEngineDirectShow, rig.player));
}

TEST(TEngineWindows, OpeningADiscMovesItsVideoOntoTheFilmPanel) {
  ScriptedMessageBox box;  // no navigator here: the open says so
  EnginesRig rig;
  rig.player.OpenDvd(QString());
  EXPECT_EQ(rig.player.Engine(), kEngineDvd);
  EXPECT_EQ(rig.OnFilmPanel(), QStringLiteral("dvd"));
}

}  // namespace
