#include "audio_analysis/followread/FoloRdOpen.h"

#include "audio_analysis/followread/IFollowReadHost.h"
#include "audio_analysis/followread/TFmFoloRdUI.h"
#include "audio_analysis/followread/TFmFoloRd_center.h"
#include "audio_analysis/followread/TPaintBoxEx_wform.h"
#include "foundation/ProgramPaths.h"
#include "playback/player/Tmp_base.h"

namespace {

const QString kPlanExtension = QStringLiteral(".RepPlan");

void MakeFoloRdSet(TFoloRdSet &set, IFollowReadHost &host) {
  set.Window = std::make_unique<TFmFoloRdUI>();
  host.ApplyLanguage(set.Window.get());
  set.Window->CreateSwitchButtons();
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
  window.SetRecordFile(UserTmpDir + QStringLiteral("record_mySnd.wav"));
  window.show();
  if (!set.Center) {
    set.Center = std::make_unique<TFmFoloRd_center>(host, window, SetsUniIniFile);
    set.Center->WireUp();
  }
  set.Center->SetMediaWaveform(host.MediaWaveformFile());
  window.ResetButtons();
  set.Center->EnterFollowRead(true);
}

void CloseFoloRd(TFoloRdSet &set) {
  if (set.Center && set.Window) set.Window->close();
}

void FreeFoloRd(TFoloRdSet &set) {
  if (!set.Center) return;
  set.Center->CloseDown();
  set.Window.reset();
  set.Center.reset();
}

QString PlanFileName(const QString &name) {
  return name.isEmpty() ? QString() : FollowReadPlanDir + name + kPlanExtension;
}
