/*
 * Declares a dialog that edits its own effect object: SetEffect loads it, each control change
 * updates it, and Effect() is read after exec.
 */
#pragma once

#include "aatext/TAAEffect.h"
#include "foundation/BusyGuard.h"
#include "subtitle_views/AADialogHooks.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class TAATextW;
class TColorButton;

// Edits every setting of a text effect with a live preview.
class TFmAAEffect : public QDialog {
  Q_OBJECT

 public:
  explicit TFmAAEffect(QWidget *parent = nullptr);

  void SetEffect(const TAATextFont &font, const TAAEffect &effect);
  // Holds the edits even after a cancel, so check the result of exec before using it.
  const TAAEffect &Effect() const { return m_effect; }

  // The constructor installs the standard dialogs; replace them after that.
  AADialogHooks Hooks;

  // The constructor creates the controls as children of the dialog, which deletes them.
  QSpinBox *spinAlpha, *spinBlur, *spinAngle, *spinNoise, *spinSpray;
  QCheckBox *cbxOutline, *cbxHorzMirror, *cbxVertMirror;
  QCheckBox *cbxShadow;
  QSpinBox *spinShadowAlpha, *spinShadowBlur, *spinShadowX, *spinShadowY;
  TColorButton *btnclShadow;
  QCheckBox *cbxOutSkin;
  QSpinBox *spinOutSkinAlpha, *spinOutSkinDepth;
  TColorButton *btnclOutSkin;
  QCheckBox *cbxGradual;
  QComboBox *cboGradualStyle;
  TColorButton *btnclGradualStart, *btnclGradualEnd;
  QCheckBox *cbxTexture;
  QComboBox *cboTextureMode;
  QPushButton *btnTexturePicture;
  TAATextW *MyPreview;
  QPushButton *btnOk, *btn_Cancel;

 private:
  void LoadControls();
  void ControlsChange();
  void ColorButtonClick(TColorButton *button);
  void btnTexturePictureClick();

  TAAEffect m_effect;
  // Busy while LoadControls fills the controls, which makes ControlsChange return at once.
  BusyFlag m_loading;
};
