#pragma once

#include <QString>

#include <functional>

class IFollowReadHost;
class TFmFoloRdUI;

// The follow-read controller: ties the window's switches to the player, the
// repeat handler and the subtitle bar, keeps the chosen plan and opens the
// plan settings. Never shown. Main thread only; times in ms.
class TFmFoloRd_center {
 public:
  TFmFoloRd_center(IFollowReadHost &host, TFmFoloRdUI &window, const QString &iniFile);

  // The plan settings (plan list, plan editor, microphone): a modal form
  // given the plan name, giving back the chosen one. Set by whoever opens
  // follow-read.
  std::function<QString(const QString &planName)> ShowPlanSettings;

  void WireUp();
  void EnterFollowRead(bool on);
  void CloseDown();
  void SetMediaWaveform(const QString &file);
  void SetOriSndRange(qint32 beginMs, qint32 endMs);
  void ShowCurrentSentence();
  bool IsUIShowing() const;
  void StopRecAndPlayback();
  void StopPlayOriSnd();
  void SetPlayPos(qint32 t);
  void SetPlayButton(bool paused);
  void SetGain(qint32 gain);
  void StepSentence(bool next);
  bool OnPlaySentenceSwitch(bool on);
  bool OnAutoModeSwitch(bool on);
  void OpenSettings();

  QString PlanName() const { return m_planName; }
  // Writes the default plans when the plan or its file is missing (taking
  // the default plan) and loads the plan into the repeat controller.
  void EnsurePlanLoaded();

 private:
  IFollowReadHost &m_host;
  TFmFoloRdUI &m_window;
  QString m_iniFile;
  QString m_planName;
  QString m_mediaWaveform;
};
