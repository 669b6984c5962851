#include "platform/panels/TAlignPanel.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/main_window/TFmSvPlayer_Main.h"
#include "shell/study/IWaveformServices.h"

#include "MainWindowRig.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

// The program's start-up makes the waveform view and the generator and
// joins them to the main window.
TEST(WaveformWindowLink, StartUpJoinsTheViewAndTheGenerator) {
  MainWindowRig rig;
  auto window = rig.Start(true);
  IWaveformServices *waveform = window->StudyWindows().Find<IWaveformServices>();
  ASSERT_NE(waveform, nullptr);
  // Docked into the waveform panel.
  ASSERT_NE(waveform->Panel(), nullptr);
  EXPECT_TRUE(window->LayoutPanels()->PnlWformMain->isAncestorOf(waveform->Panel()));
  EXPECT_FALSE(waveform->IsLoaded());
  EXPECT_TRUE(window->Action(QStringLiteral("ActWFormSectDec"))->isEnabled());
  EXPECT_TRUE(window->Action(QStringLiteral("ActWform_Gen_Batch"))->isEnabled());
  // The generator of the open medium, and a dictation made from its
  // waveform, wait for one.
  for (const char *name : {"ActWForm_generator", "Act_dictation_addnew_byWform"})
    EXPECT_FALSE(window->Action(QLatin1String(name))->isEnabled()) << name;
  // The zoom command changes the view's page.
  const qint32 page = waveform->PageLengthMs();
  window->Action(QStringLiteral("ActWFormSectDec"))->trigger();
  EXPECT_LT(waveform->PageLengthMs(), page);
}

}  // namespace
