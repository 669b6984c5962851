/*
 * Runs a recording from the switch: a free file name, a new wave reader on it, the settings form's
 * recording graph, then the timer that draws the growing file. A step that fails leaves through
 * Abandon. The settings form is made on first need and kept, so the recording and the settings
 * dialog share one device choice and one graph.
 */
#include "audio_analysis/followread/TFmFoloRd_center_Rec_MySnd.h"

#include "audio_analysis/followread/IFoloRdRecordWindow.h"
#include "audio_analysis/followread/TACap_com.h"
#include "audio_analysis/followread/TFmFoloRd_ARec_UI.h"
#include "audio_analysis/followread/TWaveFmtToWavHeader.h"
#include "audio_analysis/wave/WaveHeader.h"
#include "foundation/UiLanguage.h"

TFmFoloRd_center_Rec_MySnd::TFmFoloRd_center_Rec_MySnd(IFoloRdRecordWindow &window,
                                                       QWidget *dialogParent)
    : m_window(window),
      m_dialogParent(dialogParent),
      m_runModal([](QDialog &dialog) { return dialog.exec(); }) {}

TFmFoloRd_center_Rec_MySnd::~TFmFoloRd_center_Rec_MySnd() = default;

void TFmFoloRd_center_Rec_MySnd::Init(const QString &baseFile, const QString &iniFile) {
  m_baseFile = baseFile;
  m_iniFile = iniFile;
  BindRecordButton();
}

void TFmFoloRd_center_Rec_MySnd::BindRecordButton() {
  m_window.SetRecordFile(m_baseFile);
  m_window.BindRecordSwitch([this](bool on) { return RecordSwitch(on); });
  m_window.ShowWindow();
}

TFmFoloRd_ARec_UI &TFmFoloRd_center_Rec_MySnd::PrepareRecSettings(const QString &file) {
  if (!m_settings) {
    m_settings = std::make_unique<TFmFoloRd_ARec_UI>(m_dialogParent);
    ApplyLangToForm(m_settings.get());
  }
  // Runs on each call, not just the first, because the recording file changes between recordings.
  m_settings->Init(file, m_iniFile);
  return *m_settings;
}

void TFmFoloRd_center_Rec_MySnd::ShowRecSettings() {
  TFmFoloRd_ARec_UI &form = PrepareRecSettings(m_window.CurrentRecordFile());
  // Qt applies modality only when a window is shown, so a form already visible is hidden first.
  form.hide();
  m_runModal(form);
}

bool TFmFoloRd_center_Rec_MySnd::Recording() const {
  // The recording graph lives in the form, so without a form nothing can be recording.
  return m_settings && m_settings->Capture().Recording();
}

bool TFmFoloRd_center_Rec_MySnd::RecordSwitch(bool on) {
  // The timer stops first in both directions, so no live drawing runs while the recording is ended
  // or its file replaced.
  m_window.SetLiveDrawTimer(false);
  if (on) return SwitchOn();
  if (m_settings) m_settings->StopRecording();
  m_window.EndRecordingHeader();
  m_window.RedrawMySndWave();
  m_window.SetAutoModeEnabled(true);
  // In automatic mode the settings button stays disabled until that mode is switched off.
  if (!m_window.AutoModeOn()) m_window.SetHardwareSettingEnabled(true);
  return true;
}

// The recording goes into the file the learner's wave reader draws, which
// the reader may have moved past a file it could not remove.
bool TFmFoloRd_center_Rec_MySnd::SwitchOn() {
  m_window.SetHardwareSettingEnabled(false);
  const QString file = m_rotation.NewRecordFileName(m_baseFile);
  if (file.isEmpty()) return Abandon();
  m_window.SetCurrentRecordFile(file);
  if (!m_window.NewWaveReader()) return Abandon();
  TFmFoloRd_ARec_UI &form = PrepareRecSettings(m_window.CurrentRecordFile());
  if (!form.StartRecording()) return Abandon();
  WAVEFORMATEX format{};
  // Without a capture format the reader gets no header, but the recording still goes on.
  if (form.Capture().GetCaptureFormat(format)) {
    TWavHeaderRec header;
    TWaveFmtToWavHeader(format, header);
    m_window.SetRecordingHeader(header);
  }
  m_window.SetLiveDrawTimer(true);
  if (!m_window.AutoModeOn()) m_window.SetAutoModeEnabled(false);
  return true;
}

// Nothing records: the window is left as it was before the switch.
bool TFmFoloRd_center_Rec_MySnd::Abandon() {
  if (!m_window.AutoModeOn()) m_window.SetHardwareSettingEnabled(true);
  return false;
}
