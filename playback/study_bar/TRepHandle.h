#pragma once

#include "playback/player/IRepeatHandler.h"

#include <QObject>
#include <QString>

class IFollowReadWindow;
class IMainSubtitle;
class IMainTimer;
class IRepeatHost;
class IWaveView;
class TRepControl;
class TSrtBarSentence;
class Tmp_base;

// The main window's repeat handler: turns its repeat-mode actions, repeat
// counts, the pause box and the two repeat options into the player's repeat
// state, shows the mode on the mode button, and hands over to plan-driven
// repeat (its TRepControl) while the follow-read window is open. Modes are the
// action tags 0-4 (kRepeatNormal .. kRepeatPauseAtEnd). Main thread only.
class TRepHandle : public QObject, public IRepeatHandler {
 public:
  explicit TRepHandle(Tmp_base &player, QObject *owner = nullptr);
  ~TRepHandle() override;

  // Collaborators, registered at start-up; the handler never owns them.
  void SetHost(IRepeatHost *host) { m_host = host; }
  void SetMainSubtitle(IMainSubtitle *subtitle);
  void SetMainTimer(IMainTimer *timer) { m_mainTimer = timer; }
  void SetWaveView(IWaveView *view) { m_wave = view; }
  void SetBar(TSrtBarSentence *bar);
  void SetFollowReadWindow(IFollowReadWindow *window);
  TRepControl &RepControl() { return *m_control; }

  // The mode actions' execute handler, with the action's tag.
  void SelectMode(quint8 mode);
  void ApplyRepeatMode(quint8 mode, bool reset);
  void CheckCurrentModeAction();
  quint8 GetCheckedModeAction();
  void ShowModeCaption(quint8 mode);
  // The count actions: the endless one, or the action's caption.
  void SetRepeatCount(bool endless, const QString &caption);
  void CalcPauseMs();
  void SetSkipNoDialog(bool checked);
  void SetPauseAtLoopEnd();
  void WaveLoopChanged(QObject *sender, bool repaint);

  // Follow-read hand-over.
  void SetFollowReadMode(bool on);
  void SetPlanRepeat(bool on);
  void StartPlan();
  void StopFollowRead();
  void OnSentenceChanged(QObject *sender) { RestartPlanAfterGoto(sender); }
  void RestartPlanAfterGoto(QObject *sender);

  // IRepeatHandler, for the player's end of section.
  bool PlanCycleRunning() override;
  bool HasCurrentAct() override;
  qint32 DecreaseCurrentActPlays() override;
  void OnSegmentPlayed() override;

  // The mode button's text for a mode action's caption.
  static QString ModeButtonText(const QString &caption);
  // The pause of pause-box item `index` (text `text`) for a section of sectionMs.
  static qint32 PauseMsForItem(int index, const QString &text, qint64 sectionMs);

  // The mode (tag) that was checked when follow-read began.
  quint8 RememberedModeAction = 0;

 private:
  Tmp_base &m_player;
  IRepeatHost *m_host = nullptr;
  IMainSubtitle *m_mainSubtitle = nullptr;
  IMainTimer *m_mainTimer = nullptr;
  IWaveView *m_wave = nullptr;
  TSrtBarSentence *m_bar = nullptr;
  IFollowReadWindow *m_window = nullptr;
  TRepControl *m_control = nullptr;
};
