#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QComboBox;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QWidget;
class TACap_com;

// The recording settings: the device, its input line and level, the buffer
// time, and a test recording into the file the follow-read window records
// into. Keeps nothing between runs of the program. Owns the recording graph
// the record controller records through. Main thread.
class TFmFoloRd_ARec_UI : public QDialog {
 public:
  explicit TFmFoloRd_ARec_UI(QWidget *parent = nullptr);
  ~TFmFoloRd_ARec_UI() override;

  // The file to record into and the settings file; lists the devices and
  // takes the remembered device and line (or the first device and the
  // microphone line).
  void Init(const QString &file, const QString &iniFile);
  void FillDevices();
  // The device's lines without those carrying the computer's own sound; with
  // none left, says so when `withMessages`.
  void FillInputLines(bool withMessages);

  // Records into the form's file; false, after telling the learner, when it
  // cannot start.
  bool StartRecording();
  void StopRecording();

  TACap_com &Capture() { return *m_capture; }
  const QString &OutputFile() const { return m_outputFile; }

  QLabel *lbDevices;
  QListWidget *AudioCapFilters;
  QListWidget *AudioFormats;
  QLabel *lbInputLines;
  QComboBox *InputLines;
  QLabel *lbMixLevel;
  QSlider *slid_MixLevel;
  QToolButton *btnMore;
  QWidget *pnlBuffer;
  QLabel *lbBuffDelayT;
  QSpinBox *EdBuffDelayT;
  QPushButton *btnRecord;
  QPushButton *btnStop;

  void AudioCapFiltersClick();
  void AudioFormatsClick();
  void InputLinesChange();
  void slid_MixLevelChanged();
  void EdBuffDelayTChange();
  void btnRecordClick();
  void btnStopClick();
  void btnMoreClick();

 protected:
  void hideEvent(QHideEvent *event) override;

 private:
  void SelectDevice(int index, bool withMessages);
  void ShowMixLevel(int percent);

  QString m_outputFile;
  QString m_iniFile;
  QString m_deviceName;
  int m_lineId = -1;
  int m_mixLevel = -1;  // -1: not chosen, the line keeps its own
  std::unique_ptr<TACap_com> m_capture;
};
