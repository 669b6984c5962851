/*
 * Builds the follow-read window, recorder and controller when first opened and keeps them for
 * later openings. Each opening marks follow-read active on the player, then renews what may have
 * changed since: ini file, gain, recording file and media waveform. Only then does the controller
 * enter follow-read. Freeing runs the controller's close-down before the parts are destroyed.
 */
#include "audio_analysis/followread/FoloRdOpen.h"

#include "audio_analysis/followread/IFollowReadHost.h"
#include "audio_analysis/followread/TFmFoloRdUI.h"
#include "audio_analysis/followread/TFmFoloRd_center.h"
#include "audio_analysis/followread/TFmFoloRd_center_Plan_Editor.h"
#include "audio_analysis/followread/TFmFoloRd_center_Rec_MySnd.h"
#include "audio_analysis/followread/TFmFoloRd_center_setting.h"
#include "audio_analysis/followread/TPaintBoxEx_wform.h"
#include "foundation/ProgramPaths.h"
#include "playback/player/Tmp_base.h"

namespace {

const QString kPlanExtension = QStringLiteral(".RepPlan");

void MakeFoloRdSet(TFoloRdSet &set, IFollowReadHost &host) {
  set.Window = std::make_unique<TFmFoloRdUI>();
  host.ApplyLanguage(set.Window.get());
  set.Window->CreateSwitchButtons();
  set.Recorder = std::make_unique<TFmFoloRd_center_Rec_MySnd>(*set.Window, set.Window.get());
}

// The plan settings over the plan folder, modal; gives the plan chosen.
QString ShowFoloRdSettings(TFoloRdSet &set, IFollowReadHost &host, const QString &planName) {
  TFmFoloRd_center_setting form(set.Window.get());
  host.ApplyLanguage(&form);
  form.Init(FollowReadPlanDir, planName);
  // Both callbacks capture locals by reference, which holds because they belong to the form and
  // exec returns before the locals go.
  form.OnEditPlans = [&](QString &name) {
    EditPlans(FollowReadPlanDir, host.UiCharset(), name, &form);
  };
  form.OnAdjustMic = [&] {
    if (set.Recorder) set.Recorder->ShowRecSettings();
  };
  form.exec();
  // The name is read however the form was closed; the result of exec plays no part.
  return form.GetPlanName();
}

}  // namespace

TFoloRdSet::TFoloRdSet() = default;
TFoloRdSet::~TFoloRdSet() = default;

void OpenFoloRd(TFoloRdSet &set, IFollowReadHost &host) {
  host.Player().SetFollowReadActive(true);
  if (!set.Window) MakeFoloRdSet(set, host);
  TFmFoloRdUI &window = *set.Window;
  window.SetIniFile(SetsUniIniFile);
  window.SaveLoadPos(false);
  window.OriSndBox()->SetGain(host.WaveGain());
  set.Recorder->Init(UserTmpDir + QStringLiteral("record_mySnd.wav"), SetsUniIniFile);
  if (!set.Center) {
    set.Center = std::make_unique<TFmFoloRd_center>(host, window, SetsUniIniFile);
    set.Center->WireUp();
    // The callback outlives this call and keeps references to the set and the host, so both must
    // stay in place as long as the controller does.
    set.Center->ShowPlanSettings = [&set, &host](const QString &name) {
      return ShowFoloRdSettings(set, host, name);
    };
  }
  set.Center->SetMediaWaveform(host.MediaWaveformFile());
  window.ResetButtons();
  set.Center->EnterFollowRead(true);
}

// Only an open window: closing down again would undo the repeat mode the
// learner chose since.
void CloseFoloRd(TFoloRdSet &set) {
  if (set.Center && set.Window && set.Window->isVisible()) set.Window->close();
}

void FreeFoloRd(TFoloRdSet &set) {
  // The controller is the last part made, so its presence means that the recorder and window exist
  // too.
  if (!set.Center) return;
  set.Center->CloseDown();
  // Reverse order of making: the controller and the recorder were both constructed on the window,
  // so it goes last.
  set.Center.reset();
  set.Recorder.reset();
  set.Window.reset();
}

QString PlanFileName(const QString &name) {
  return name.isEmpty() ? QString() : FollowReadPlanDir + name + kPlanExtension;
}
