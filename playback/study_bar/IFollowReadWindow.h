#pragma once

#include <QtGlobal>

class QString;

// The follow-read window as the repeat handler drives it: its switches
// (record, play my voice, play the media sound, the plan switch), caption and
// waveform boxes. The shell's follow-read link answers it and sets itself on
// the handler (TRepHandle::SetFollowReadWindow) while it exists; tests fake it.
// Main thread only. Times in ms.
class IFollowReadWindow {
 public:
  virtual ~IFollowReadWindow() = default;

  virtual bool Showing() = 0;
  virtual bool PlanSwitchOn() = 0;
  virtual void SetCaption(const QString &text) = 0;
  // Stops recording and the playback of the learner's voice.
  virtual void StopRecordingAndVoice() = 0;
  // The record switch; false when the recorder could not start.
  virtual bool SetRecordSwitch(bool on) = 0;
  virtual bool RecordSwitchOn() = 0;
  // Clicks the play-my-voice switch; the end of that playback comes back
  // through TRepControl::OnMyVoicePlayed.
  virtual void ClickPlayMyVoice() = 0;
  virtual void SetMediaSwitchOff() = 0;
  virtual void ClearMyVoiceWave() = 0;
  // The begin margin of the media-sound waveform box.
  virtual qint32 MediaBoxBeginMarginMs() = 0;
  // The media-sound box shows this range.
  virtual void SetMediaSoundRange(qint32 startMs, qint32 endMs) = 0;
};
