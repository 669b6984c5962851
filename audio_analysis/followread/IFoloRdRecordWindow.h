#pragma once

#include <QString>

#include <functional>

struct TWavHeaderRec;

// The follow-read window as the record controller drives it: its recording
// files, record switch, live drawing of the learner's wave and the switches
// a recording locks. The window implements it; tests fake it. Main thread.
class IFoloRdRecordWindow {
 public:
  virtual ~IFoloRdRecordWindow() = default;

  // The base recording file ("…/record_mySnd.wav"); the current file becomes it too.
  virtual void SetRecordFile(const QString &baseFile) = 0;
  virtual QString CurrentRecordFile() const = 0;
  virtual void SetCurrentRecordFile(const QString &file) = 0;
  // The record switch calls `onSwitch` on each change (true: switching on).
  // When it answers false to switching on, the switch ends off once its click
  // is over, the other switches enabled as after a switch-off.
  virtual void BindRecordSwitch(std::function<bool(bool on)> onSwitch) = 0;
  virtual void ShowWindow() = 0;

  virtual void SetLiveDrawTimer(bool running) = 0;
  virtual void SetHardwareSettingEnabled(bool enabled) = 0;
  virtual bool AutoModeOn() const = 0;
  virtual void SetAutoModeEnabled(bool enabled) = 0;

  // A new wave reader for the learner's box (it may move the current file to
  // a free name); false when no name is free (the recording is abandoned
  // without a word).
  virtual bool NewWaveReader() = 0;
  // While recording, the reader takes this as the file's format: the file's
  // own header is written only at the stop.
  virtual void SetRecordingHeader(const TWavHeaderRec &header) = 0;
  virtual void EndRecordingHeader() = 0;
  virtual void RedrawMySndWave() = 0;
};
