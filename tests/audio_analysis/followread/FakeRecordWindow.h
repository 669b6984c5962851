/*
 * Stands in for the follow-read window in tests of the code that drives it. Calls append short
 * words to one shared log, so a test can check which came and in what order, while the values
 * handed over are kept in fields and the answers come from fields the test sets beforehand.
 */
#pragma once

#include "audio_analysis/followread/IFoloRdRecordWindow.h"
#include "audio_analysis/wave/WaveHeader.h"

#include <QStringList>

// The follow-read window as the record controller sees it: a log of what it
// was told, in order, and answers set by the test.
class FakeRecordWindow : public IFoloRdRecordWindow {
 public:
  QStringList log;
  QString base, current;
  std::function<bool(bool)> recordSwitch;
  bool autoMode = false;
  bool readerMade = true;  // NewWaveReader's answer
  TWavHeaderRec header{};

  void SetRecordFile(const QString &file) override {
    log << "record file";
    base = current = file;
  }
  QString CurrentRecordFile() const override { return current; }
  // Not logged, and base keeps the name from SetRecordFile, so the two can differ after this call.
  void SetCurrentRecordFile(const QString &file) override { current = file; }
  void BindRecordSwitch(std::function<bool(bool)> onSwitch) override {
    log << "bound";
    recordSwitch = std::move(onSwitch);
  }
  void ShowWindow() override { log << "shown"; }
  void SetLiveDrawTimer(bool running) override { log << (running ? "timer on" : "timer off"); }
  void SetHardwareSettingEnabled(bool on) override { log << (on ? "hw on" : "hw off"); }
  bool AutoModeOn() const override { return autoMode; }
  // Only logged: autoMode keeps the value the test gave it, so AutoModeOn does not follow this
  // call.
  void SetAutoModeEnabled(bool on) override { log << (on ? "auto on" : "auto off"); }
  bool NewWaveReader() override {
    log << "reader";
    return readerMade;
  }
  void SetRecordingHeader(const TWavHeaderRec &h) override {
    log << "header";
    header = h;
  }
  void EndRecordingHeader() override { log << "header end"; }
  void RedrawMySndWave() override { log << "redraw"; }
};
