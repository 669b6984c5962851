/*
 * Builds the effects dialog and keeps its controls, an effect object and a preview in step.
 * SetEffect takes the caller's effect into m_effect and fills the controls from it; from then on a
 * user's change runs ControlsChange, which writes the controls back into m_effect and refreshes
 * the preview. The texture picture has no control to hold it, so it goes straight into m_effect.
 * The caller's own effect is not written here: whoever ran the dialog reads Effect() after it
 * closes.
 */
#include "subtitle_views/TFmAAEffect.h"

#include "aatext/TAATextW.h"
#include "foundation/QzMessageBox.h"
#include "platform/widgets/NamedWidget.h"
#include "subtitle_views/TColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The range also limits later setValue calls: a loaded value outside low to high is moved to the
// nearer end, and ControlsChange then stores that limited value in m_effect.
QSpinBox *spin(QWidget *parent, const char *name, int low, int high) {
  auto *s = MakeNamed<QSpinBox>(parent, name);
  s->setRange(low, high);
  return s;
}

}  // namespace

// Controls are created first, laid out next and connected last, so the signals sent while ranges
// and items are being set reach no handler.
TFmAAEffect::TFmAAEffect(QWidget *parent) : QDialog(parent) {
  setObjectName("TFmAAEffect");
  setWindowTitle(tr("Text effects"));
  spinAlpha = spin(this, "spinAlpha", 0, kAlphaMax);
  spinBlur = spin(this, "spinBlur", 0, kBlurMax);
  spinAngle = spin(this, "spinAngle", kAngleMin, kAngleMax);
  spinNoise = spin(this, "spinNoise", 0, kNoiseMax);
  spinSpray = spin(this, "spinSpray", 0, kSprayMax);
  cbxOutline = MakeNamed<QCheckBox>(this, "cbxOutline");
  cbxHorzMirror = MakeNamed<QCheckBox>(this, "cbxHorzMirror");
  cbxVertMirror = MakeNamed<QCheckBox>(this, "cbxVertMirror");
  cbxShadow = MakeNamed<QCheckBox>(this, "cbxShadow");
  spinShadowAlpha = spin(this, "spinShadowAlpha", 0, kAlphaMax);
  spinShadowBlur = spin(this, "spinShadowBlur", 0, kBlurMax);
  spinShadowX = spin(this, "spinShadowX", kOffsetMin, kOffsetMax);
  spinShadowY = spin(this, "spinShadowY", kOffsetMin, kOffsetMax);
  btnclShadow = MakeNamed<TColorButton>(this, "btnclShadow");
  cbxOutSkin = MakeNamed<QCheckBox>(this, "cbxOutSkin");
  spinOutSkinAlpha = spin(this, "spinOutSkinAlpha", 0, kAlphaMax);
  spinOutSkinDepth = spin(this, "spinOutSkinDepth", kOutSkinDepthMin, kOutSkinDepthMax);
  btnclOutSkin = MakeNamed<TColorButton>(this, "btnclOutSkin");
  cbxGradual = MakeNamed<QCheckBox>(this, "cbxGradual");
  cboGradualStyle = MakeNamed<QComboBox>(this, "cboGradualStyle");
  // The position in this list is the stored value: ControlsChange casts the index to TGradualStyle
  // and LoadControls goes the other way. Picking the third entry stores TGradualStyle(2), so
  // entries may be reworded but not moved or inserted unless the enum follows.
  cboGradualStyle->addItems({tr("Left to right"), tr("Right to left"), tr("Top to bottom"),
                             tr("Bottom to top"), tr("Centre to sides"),
                             tr("Centre to top and bottom")});
  btnclGradualStart = MakeNamed<TColorButton>(this, "btnclGradualStart");
  btnclGradualEnd = MakeNamed<TColorButton>(this, "btnclGradualEnd");
  cbxTexture = MakeNamed<QCheckBox>(this, "cbxTexture");
  cboTextureMode = MakeNamed<QComboBox>(this, "cboTextureMode");
  // As with the gradient styles, the index (0 to 3) is cast to TTextureMode, so the order must
  // stay that of the enum.
  cboTextureMode->addItems({tr("Tiled"), tr("Stretched"), tr("Centred"), tr("Normal")});
  btnTexturePicture = MakeNamed<QPushButton>(this, "btnTexturePicture");
  btnTexturePicture->setText(tr("Picture..."));
  MyPreview = MakeNamed<TAATextW>(this, "MyPreview");
  MyPreview->SetAutoSize(false);
  // The layout may stretch the preview but does not shrink it below this size.
  MyPreview->setMinimumSize(360, 70);
  MyPreview->Text().SetAlignment(Qt::AlignHCenter);
  MyPreview->Text().SetLines({QStringLiteral("Sonvera 字型 AaBb")});
  btnOk = MakeNamed<QPushButton>(this, "btnOk");
  btnOk->setText("OK");
  btn_Cancel = MakeNamed<QPushButton>(this, "btn_Cancel");
  btn_Cancel->setText("Cancel");

  // The row captions are named so the language files reach them.
  auto *general = new QFormLayout;
  general->addRow(MakeNamed<QLabel>(this, "lbAlpha", tr("Opacity")), spinAlpha);
  general->addRow(MakeNamed<QLabel>(this, "lbBlur", tr("Blur")), spinBlur);
  general->addRow(MakeNamed<QLabel>(this, "lbAngle", tr("Angle")), spinAngle);
  general->addRow(MakeNamed<QLabel>(this, "lbNoise", tr("Noise")), spinNoise);
  general->addRow(MakeNamed<QLabel>(this, "lbSpray", tr("Spray")), spinSpray);
  general->addRow(MakeNamed<QLabel>(this, "lbOutline", tr("Edge outline")), cbxOutline);
  general->addRow(MakeNamed<QLabel>(this, "lbHorzMirror", tr("Mirror left-right")), cbxHorzMirror);
  general->addRow(MakeNamed<QLabel>(this, "lbVertMirror", tr("Mirror up-down")), cbxVertMirror);
  auto *shadow = new QFormLayout;
  shadow->addRow(MakeNamed<QLabel>(this, "lbShadow", tr("Shadow")), cbxShadow);
  shadow->addRow(MakeNamed<QLabel>(this, "lbShadowColor", tr("Colour")), btnclShadow);
  shadow->addRow(MakeNamed<QLabel>(this, "lbShadowAlpha", tr("Opacity")), spinShadowAlpha);
  shadow->addRow(MakeNamed<QLabel>(this, "lbShadowBlur", tr("Blur")), spinShadowBlur);
  shadow->addRow(MakeNamed<QLabel>(this, "lbShadowX", tr("Offset X")), spinShadowX);
  shadow->addRow(MakeNamed<QLabel>(this, "lbShadowY", tr("Offset Y")), spinShadowY);
  shadow->addRow(MakeNamed<QLabel>(this, "lbOutSkin", tr("Outline")), cbxOutSkin);
  shadow->addRow(MakeNamed<QLabel>(this, "lbOutSkinColor", tr("Colour")), btnclOutSkin);
  shadow->addRow(MakeNamed<QLabel>(this, "lbOutSkinAlpha", tr("Opacity")), spinOutSkinAlpha);
  shadow->addRow(MakeNamed<QLabel>(this, "lbOutSkinDepth", tr("Depth")), spinOutSkinDepth);
  auto *fill = new QFormLayout;
  fill->addRow(MakeNamed<QLabel>(this, "lbGradual", tr("Gradient")), cbxGradual);
  fill->addRow(MakeNamed<QLabel>(this, "lbGradualStyle", tr("Style")), cboGradualStyle);
  fill->addRow(MakeNamed<QLabel>(this, "lbGradualStart", tr("Start")), btnclGradualStart);
  fill->addRow(MakeNamed<QLabel>(this, "lbGradualEnd", tr("End")), btnclGradualEnd);
  fill->addRow(MakeNamed<QLabel>(this, "lbTexture", tr("Texture")), cbxTexture);
  fill->addRow(MakeNamed<QLabel>(this, "lbTextureMode", tr("Mode")), cboTextureMode);
  fill->addRow(QString(), btnTexturePicture);
  auto *columns = new QHBoxLayout;
  columns->addLayout(general);
  columns->addLayout(shadow);
  columns->addLayout(fill);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btn_Cancel);
  // Passing the dialog installs this as its top layout; the nested layouts are made without a
  // parent and are taken over when they are added.
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(MyPreview);
  layout->addLayout(buttons);

  // Set during construction, so a caller that wants other choosers replaces them afterwards.
  // ChooseColor is the one this dialog calls.
  Hooks = AADialogHooks::Standard();
  // These loops find the controls by type, so a new one made above is connected without further
  // code. It still needs its own lines in LoadControls and ControlsChange.
  for (QSpinBox *s : findChildren<QSpinBox *>())
    connect(s, &QSpinBox::valueChanged, this, &TFmAAEffect::ControlsChange);
  for (QCheckBox *c : findChildren<QCheckBox *>())
    connect(c, &QCheckBox::toggled, this, &TFmAAEffect::ControlsChange);
  for (QComboBox *c : findChildren<QComboBox *>())
    connect(c, &QComboBox::currentIndexChanged, this, &TFmAAEffect::ControlsChange);
  // A lambda is used because the handler has to know which button was clicked.
  for (TColorButton *b : findChildren<TColorButton *>())
    connect(b, &QPushButton::clicked, this, [this, b] { ColorButtonClick(b); });
  connect(btnTexturePicture, &QPushButton::clicked, this, &TFmAAEffect::btnTexturePictureClick);
  // accept makes exec return QDialog::Accepted, which the standard EditEffect hook checks before
  // it copies the effect out.
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Call this before exec, or the controls show their initial values instead of an effect. The font
// serves the preview alone and is not part of Effect().
void TFmAAEffect::SetEffect(const TAATextFont &font, const TAAEffect &effect) {
  m_effect.Assign(effect);
  MyPreview->SetTextFont(font);
  LoadControls();
  // ControlsChange was blocked during the load, so the preview has not seen the new effect yet.
  // This call comes after the guard is gone and passes it on.
  ControlsChange();
}

void TFmAAEffect::LoadControls() {
  // Without the guard the first setValue would run ControlsChange halfway through the load. Say
  // the effect has a blur of 5 and the dialog is fresh: changing the opacity box would copy the
  // blur box's 0 into m_effect, and the next line would then load 0 instead of 5.
  BusyGuard loading(m_loading);
  spinAlpha->setValue(m_effect.Alpha());
  spinBlur->setValue(m_effect.Blur());
  spinAngle->setValue(m_effect.Angle());
  spinNoise->setValue(m_effect.Noise());
  spinSpray->setValue(m_effect.Spray());
  cbxOutline->setChecked(m_effect.Outline());
  cbxHorzMirror->setChecked(m_effect.HorzMirror());
  cbxVertMirror->setChecked(m_effect.VertMirror());
  const TAAShadow &s = m_effect.Shadow();
  cbxShadow->setChecked(s.Enabled());
  spinShadowAlpha->setValue(s.Alpha());
  spinShadowBlur->setValue(s.Blur());
  spinShadowX->setValue(s.OffsetX());
  spinShadowY->setValue(s.OffsetY());
  btnclShadow->SetColor(s.Color());
  const TAAOutSkin &o = m_effect.OutSkin();
  cbxOutSkin->setChecked(o.Enabled());
  spinOutSkinAlpha->setValue(o.Alpha());
  spinOutSkinDepth->setValue(o.Depth());
  btnclOutSkin->SetColor(o.Color());
  const TAAGradual &g = m_effect.Gradual();
  cbxGradual->setChecked(g.Enabled());
  cboGradualStyle->setCurrentIndex(g.Style());
  btnclGradualStart->SetColor(g.StartColor());
  btnclGradualEnd->SetColor(g.EndColor());
  cbxTexture->setChecked(m_effect.Texture().Enabled());
  cboTextureMode->setCurrentIndex(m_effect.Texture().Mode());
}

// Reads the whole dialog rather than the control that changed, so it needs no argument, can follow
// any of the connected signals and can also be called directly.
void TFmAAEffect::ControlsChange() {
  if (m_loading.IsBusy()) return;
  m_effect.SetAlpha(spinAlpha->value());
  m_effect.SetBlur(spinBlur->value());
  m_effect.SetAngle(spinAngle->value());
  m_effect.SetNoise(spinNoise->value());
  m_effect.SetSpray(spinSpray->value());
  m_effect.SetOutline(cbxOutline->isChecked());
  m_effect.SetHorzMirror(cbxHorzMirror->isChecked());
  m_effect.SetVertMirror(cbxVertMirror->isChecked());
  // s, o and g are references into m_effect; as plain values they would be copies and the settings
  // below would be lost.
  TAAShadow &s = m_effect.Shadow();
  s.SetEnabled(cbxShadow->isChecked());
  s.SetAlpha(spinShadowAlpha->value());
  s.SetBlur(spinShadowBlur->value());
  s.SetOffsetX(spinShadowX->value());
  s.SetOffsetY(spinShadowY->value());
  s.SetColor(btnclShadow->Color());
  TAAOutSkin &o = m_effect.OutSkin();
  o.SetEnabled(cbxOutSkin->isChecked());
  o.SetAlpha(spinOutSkinAlpha->value());
  o.SetDepth(spinOutSkinDepth->value());
  o.SetColor(btnclOutSkin->Color());
  TAAGradual &g = m_effect.Gradual();
  g.SetEnabled(cbxGradual->isChecked());
  g.SetStyle(TGradualStyle(cboGradualStyle->currentIndex()));
  g.SetStartColor(btnclGradualStart->Color());
  g.SetEndColor(btnclGradualEnd->Color());
  // Only the switch and the mode have controls. The picture is set in btnTexturePictureClick
  // alone, so it is left as it is here.
  m_effect.Texture().SetEnabled(cbxTexture->isChecked());
  m_effect.Texture().SetMode(TTextureMode(cboTextureMode->currentIndex()));
  MyPreview->Text().SetFontEffect(m_effect);
  MyPreview->Changed();
}

// Works on a local colour, so a cancelled choice leaves the button and the effect alone.
void TFmAAEffect::ColorButtonClick(TColorButton *button) {
  TColor color = button->Color();
  // Calling an empty std::function throws, so an unset hook is tested for first and counts as a
  // cancel.
  if (!Hooks.ChooseColor || !Hooks.ChooseColor(this, color)) return;
  button->SetColor(color);
  // SetColor sends no signal, so the effect and the preview would miss the new colour without this
  // call.
  ControlsChange();
}

void TFmAAEffect::btnTexturePictureClick() {
  const QString file = QFileDialog::getOpenFileName(
      this, tr("Texture picture"), QString(), tr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
  // An empty name means the user cancelled the file dialog.
  if (file.isEmpty()) return;
  QImageReader reader(file);
  const QImage picture = reader.read();
  // A failed read gives a null image and no exception. Returning here keeps the picture the effect
  // had before.
  if (picture.isNull()) {
    // Both values go into one arg call, which fills the places in a single pass. With a file named
    // a%2.png, two chained calls would put the error text inside the file name.
    QzMessageBox(tr("Cannot read the picture \"%1\": %2").arg(file, reader.errorString()));
    return;
  }
  m_effect.Texture().SetPicture(picture);
  // Choosing a picture does not tick the Texture box: while it is clear, this call still stores
  // the texture as disabled.
  ControlsChange();
}

#include "moc_TFmAAEffect.cpp"
