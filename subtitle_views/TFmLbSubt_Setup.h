#pragma once

#include "foundation/BusyGuard.h"
#include "subtitle_views/AADialogHooks.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class TAATextW;
class TColorButton;
class TSnvAATntLabel;

// The subtitle font set-up: smoothed text or the plain label, and the font,
// outline and shadow of either, with live previews of both. Closes with 1
// (OK) or 2 (Cancel); the caller then reads MyAA's font and effect, the label
// preview and UseAA().
class TFmLbSubt_Setup : public QDialog {
  Q_OBJECT

 public:
  explicit TFmLbSubt_Setup(QWidget *parent = nullptr);

  // Low byte: which subtitle label is edited (0 normal, 1 full screen); high
  // byte: whether smoothed text is used. `text` supplies the font and effect.
  void SetSource(quint16 value, TAATextW &text);
  int Source() const { return m_source; }
  bool UseAA() const { return m_useAA; }
  TSnvAATntLabel &LabelPreview() { return *m_label; }

  AADialogHooks Hooks;

  QPushButton *btnFont, *btnAAEffect, *btnOk, *btn_Cancel;
  QCheckBox *cbxOutSkin;
  QFrame *pnlOutSkin;
  TColorButton *btnclOutSkin;
  QSlider *slidOutSkin;
  QSpinBox *spinOutSkin;
  QCheckBox *cbxShadow;
  QFrame *pnlShadow;
  TColorButton *BtnclShadow;
  QSlider *slidShadow;
  QSpinBox *spinShadow;
  QRadioButton *rdoUseAA, *RdoUseAANo;
  QGroupBox *GpBoxPreView;
  TAATextW *MyAA;

 private:
  void LoadControls();
  void ApplyControls();
  void UpdatePanels();
  void ShowPreviews();
  void cbxClick();
  void ColorButtonClick(TColorButton *button);
  void btnFontClick();
  void btnAAEffectClick();

  TSnvAATntLabel *m_label;
  int m_source = 0;
  bool m_useAA = false;
  BusyFlag m_loading;
};
