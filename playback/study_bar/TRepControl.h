#pragma once

#include "playback/study_bar/TFoloRd_Plan.h"

#include <QObject>
#include <QString>
#include <QTimer>

class IFollowReadWindow;
class IMainSubtitle;
class TSrtBarSentence;
class Tmp_base;

// Runs a follow-read plan on one sentence after the other: for each sentence
// the plan's acts in order (listen, record the learner, play the recording
// back, pause), each with its own duration or count, then the next sentence,
// wrapping to the first after the last. At most one act waits at a time: the
// media's end of section (listen), SpeakTimer (record), the end of the voice
// playback (play my voice) or PauseTimer (pause). Main thread only.
class TRepControl : public QObject {
 public:
  TRepControl(Tmp_base &player, QObject *owner = nullptr);

  void SetBar(TSrtBarSentence *bar) { m_bar = bar; }
  void SetMainSubtitle(IMainSubtitle *subtitle) { m_mainSubtitle = subtitle; }
  void SetFollowReadWindow(IFollowReadWindow *window) { m_window = window; }

  void Stop();
  void StartAtCurrentSentence();
  void NextSentence();
  void NextAct();
  // Bound to the end of each playback of the learner's recording.
  void OnMyVoicePlayed();
  // The bar's sentence SentenceIndex in ms; 0 without rows.
  qint32 SentenceLengthMs();

  QTimer SpeakTimer;
  QTimer PauseTimer;
  TFoloRd_Plan Plan;
  TFoloRd_act *CurrentAct = nullptr;
  qint32 ActIndex = -1;  // -1: no act runs
  qint32 SentenceIndex = 0;
  QString SentenceText;
  bool PlanRunning = false;

 private:
  void StartSentence();
  void ShowActText(const TFoloRd_act &act, const QString &message, bool speakStyle);
  void ActListen();
  void ActSpeak();
  void ActPlayMyVoice();
  void ActPause();
  void ClearMyVoiceWave();
  void OnSpeakTimer();
  void OnPauseTimer();
  void Caption(const QString &text);
  int RowCount() const;

  Tmp_base &m_player;
  TSrtBarSentence *m_bar = nullptr;
  IMainSubtitle *m_mainSubtitle = nullptr;
  IFollowReadWindow *m_window = nullptr;
};
