#pragma once

#include "audio_analysis/followread/FoloRdOpen.h"
#include "audio_analysis/followread/IFollowReadHost.h"
#include "audio_analysis/waveview/IWaveViewHost.h"
#include "playback/study_bar/IFollowReadWindow.h"
#include "shell/study/IFollowReadServices.h"

#include <QMetaObject>

class IStudyRun;
class IWaveformServices;
class IStudyLayout;
class IStudyControls;
class IStudyFrame;

// Follow-read in the program: registered as the follow-read services at
// start-up, the window and its controller made when first opened. It is the
// follow-read window the repeat handler drives, answers what the controller
// asks of the main window, and follows the waveform panel's gain. Main thread
// only.
class TFollowReadLink : public IFollowReadServices,
                        public IFollowReadWindow,
                        public IFollowReadHost,
                        public IWaveGainListener {
 public:
  TFollowReadLink(IStudyRun &run, IStudyLayout &layout, IStudyControls &panel, IStudyFrame &frame);
  ~TFollowReadLink() override;

  TFoloRdSet &Set() { return m_set; }
  // The follow-read command table for the main window, on any follow-read services.
  static QList<TStudyCommand> CommandsOf(IStudyControls &panel, IFollowReadServices &followRead);

  // IStudyWindow.
  QList<TStudyCommand> Commands() override;

  // IFollowReadServices.
  void Open() override;
  void Close() override { CloseFoloRd(m_set); }
  void Free() override { FreeFoloRd(m_set); }
  bool IsUIShowing() override;
  void StopRecAndPlayback() override;
  void StopPlayOriSnd() override;
  void SetOriSndRange(qint32 startMs, qint32 endMs) override;
  void SetPlayPos(qint32 t) override;
  void SetPlayButton(QObject *sender, bool paused) override;
  void ClickAutoMode() override;
  void ClickRecord() override;
  void ClickPlayMyVoice() override;

  // IFollowReadWindow.
  bool Showing() override { return IsUIShowing(); }
  bool PlanSwitchOn() override;
  void SetCaption(const QString &text) override;
  void StopRecordingAndVoice() override { StopRecAndPlayback(); }
  bool SetRecordSwitch(bool on) override;
  bool RecordSwitchOn() override;
  void SetMediaSwitchOff() override { StopPlayOriSnd(); }
  void ClearMyVoiceWave() override;
  qint32 MediaBoxBeginMarginMs() override;
  void SetMediaSoundRange(qint32 startMs, qint32 endMs) override { SetOriSndRange(startMs, endMs); }

  // IFollowReadHost.
  Tmp_base &Player() override;
  TRepHandle &RepeatHandler() override;
  TSrtBarSentence &SubtitleBar() override;
  void StepSentence(bool next) override;
  void BackToSentenceHead() override;
  void SetRepeatControlsEnabled(bool on) override;
  void ReleaseFollowReadButton() override;
  void ApplyLanguage(QWidget *form) override;
  int UiCharset() override;
  int WaveGain() override;
  QString MediaWaveformFile() override;
  // The lesson's box shows a waveform made while the window is open.
  void WaveformMade() override;

  // IWaveGainListener.
  void WaveGainChanged(qint32 gain) override;

 private:
  void ButtonClicked(bool fromButton);

  IStudyRun &m_run;
  IStudyLayout &m_layout;
  IStudyControls &m_panel;
  IStudyFrame &m_frame;
  TFoloRdSet m_set;
  QMetaObject::Connection m_button;
  IWaveformServices *m_wave = nullptr;  // the waveform panel, for its gain
};
