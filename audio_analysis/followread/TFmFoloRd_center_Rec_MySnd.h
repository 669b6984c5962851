#pragma once

#include "audio_analysis/followread/TRecordFileRotation.h"

#include <QString>

#include <functional>
#include <memory>

class IFoloRdRecordWindow;
class QDialog;
class QWidget;
class TFmFoloRd_ARec_UI;

// Records the learner behind the follow-read window's record switch: each
// recording goes into the next of the rotating files beside the base file and
// is drawn while it grows. Owns the recording settings form (made on first
// use). Main thread.
class TFmFoloRd_center_Rec_MySnd {
 public:
  // `dialogParent` parents the settings form (the follow-read window).
  explicit TFmFoloRd_center_Rec_MySnd(IFoloRdRecordWindow &window, QWidget *dialogParent = nullptr);
  ~TFmFoloRd_center_Rec_MySnd();
  TFmFoloRd_center_Rec_MySnd(const TFmFoloRd_center_Rec_MySnd &) = delete;
  TFmFoloRd_center_Rec_MySnd &operator=(const TFmFoloRd_center_Rec_MySnd &) = delete;

  // The base recording file ("…/tmp/record_mySnd.wav") and the settings file;
  // binds the record switch and shows the window.
  void Init(const QString &baseFile, const QString &iniFile);
  void BindRecordButton();
  // The settings form, modal, for the window's current recording file.
  void ShowRecSettings();
  // Starts (on) or ends a recording. False when a recording could not start:
  // the learner was told (or no file name was free) and nothing records.
  bool RecordSwitch(bool on);
  bool Recording() const;

  // Runs a modal dialog; tests answer it without a loop.
  void SetModalRunner(std::function<int(QDialog &)> run) { m_runModal = std::move(run); }
  TFmFoloRd_ARec_UI *SettingsForm() const { return m_settings.get(); }

 private:
  TFmFoloRd_ARec_UI &PrepareRecSettings(const QString &file);
  bool SwitchOn();
  bool Abandon();

  IFoloRdRecordWindow &m_window;
  QWidget *m_dialogParent;
  QString m_baseFile;
  QString m_iniFile;
  TRecordFileRotation m_rotation;
  std::unique_ptr<TFmFoloRd_ARec_UI> m_settings;
  std::function<int(QDialog &)> m_runModal;
};
