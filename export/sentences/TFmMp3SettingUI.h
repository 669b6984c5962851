#pragma once

#include "export/sentences/TMp3EncSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

// Edits the MP3 encoder settings: constant or variable bit rate and quality.
// The caller shows it modally and takes Settings() on OK.
class TFmMp3SettingUI : public QDialog {
 public:
  explicit TFmMp3SettingUI(QWidget *parent = nullptr);

  void SetSettings(const TMp3EncSettings &settings);
  const TMp3EncSettings &Settings() const { return m_settings; }

  QGroupBox *GBox_BRModeC;
  QComboBox *CboBRC;
  QGroupBox *GBox_BRModeV;
  QLabel *LbBRVMin;
  QComboBox *CboBRVMin;
  QLabel *LbBRVMax;
  QComboBox *CboBRVMax;
  QGroupBox *GBox_Qu;
  QSlider *SlidQu;
  QLabel *lbQuHigh;
  QLabel *lbQuSmall;
  QLabel *lbQuN;
  QCheckBox *CkbVBR;
  QPushButton *btnOk;
  QPushButton *btnCancel;

 private:
  // Every click in a combo, on the slider or the check box reads the controls back.
  void readControls();
  void applyVisibility();

  TMp3EncSettings m_settings;
};
