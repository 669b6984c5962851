#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The interface-mode chooser: four kinds of use (play and repeat, dictation,
// subtitle editing, everything), three of them with an advanced variant, and
// "don't ask at the next start". The advanced boxes keep their states in
// "sets.ini" between showings. One instance per showing. Main thread only.
class TFmProgType : public QDialog {
 public:
  // `onNoMoreShow` receives the do-not-show box at once when it is clicked
  // (also when the dialog is then cancelled).
  explicit TFmProgType(std::function<void(bool)> onNoMoreShow = {}, QWidget *parent = nullptr);

  // Shows mode `mode` (1 to 7) and the do-not-show state.
  void SetProgType(quint8 mode, bool noMoreShow);
  // Recomputes ChosenProgType from the radios and boxes.
  void RdoPlayClick();
  void LoadSaveAdvancedChecks(bool save);

  quint8 ChosenProgType = 5;

  QRadioButton *RdoPlay, *RdoDcta, *RdoSubE, *RdoFull;
  QCheckBox *cboxPlayAdv, *cboxDctaAdv, *CboxSubEAdv;
  QLabel *LbPlay, *LbDcta, *LbSubE, *LbFull;
  QCheckBox *ckb_tip_noMoreShow;
  QPushButton *btn_FmOk, *btn_FmCancel;

 protected:
  void done(int result) override;

 private:
  void ShowAdvancedBoxes();
  std::function<void(bool)> m_onNoMoreShow;
};
