/*
 * Sets up the subtitle font with two previews stacked in one grid cell: MyAA draws the smoothed
 * text, m_label the plain one, and m_useAA picks which is visible. SetSource fills both previews
 * and then the controls; it has to run before the dialog is shown, since the constructor hides
 * neither preview. Later edits of outline and shadow go from the controls into the label and from
 * there into MyAA's effect. The results stay in the previews for the caller, and the text control
 * given to SetSource is only read.
 */
#include "subtitle_views/TFmLbSubt_Setup.h"

#include "aatext/TAATextW.h"
#include "aatext/TSnvAATntLabel.h"
#include "platform/widgets/NamedWidget.h"
#include "subtitle_views/TColorButton.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A panel of colour, opacity (0-100 %) and depth or offset (1-20) controls.
QFrame *settingsPanel(QWidget *parent, const char *name, TColorButton *&color, QSlider *&slider,
                      QSpinBox *&spin, const char *colorName, const char *sliderName,
                      const char *spinName) {
  auto *panel = MakeNamed<QFrame>(parent, name);
  // color, slider and spin are references to the dialog's pointer members, so these assignments
  // fill the caller's fields.
  color = MakeNamed<TColorButton>(panel, colorName);
  slider = MakeNamed<QSlider>(panel, sliderName);
  slider->setOrientation(Qt::Horizontal);
  slider->setRange(0, 100);
  slider->setValue(100);
  spin = MakeNamed<QSpinBox>(panel, spinName);
  spin->setRange(1, 20);
  spin->setValue(1);
  auto *row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(color);
  row->addWidget(slider);
  row->addWidget(spin);
  return panel;
}

// Shared by both previews, so that switching between them compares the same text.
const QString kPreviewText = QStringLiteral("Sonvera 字型 AaBb");

}  // namespace

TFmLbSubt_Setup::TFmLbSubt_Setup(QWidget *parent) : QDialog(parent) {
  setObjectName("TFmLbSubt_Setup");
  setWindowTitle(QStringLiteral("字型設定"));
  btnFont = MakeNamed<QPushButton>(this, "btnFont", QStringLiteral("基本字型"));
  btnAAEffect = MakeNamed<QPushButton>(this, "btnAAEffect", QStringLiteral(" 其他進階特效 "));
  btnOk = MakeNamed<QPushButton>(this, "btnOk", "OK");
  btn_Cancel = MakeNamed<QPushButton>(this, "btn_Cancel", "Cancel");
  cbxOutSkin = MakeNamed<QCheckBox>(this, "cbxOutSkin", QStringLiteral("輪廓 "));
  pnlOutSkin = settingsPanel(this, "pnlOutSkin", btnclOutSkin, slidOutSkin, spinOutSkin,
                             "btnclOutSkin", "slidOutSkin", "spinOutSkin");
  spinOutSkin->setToolTip("depth");
  cbxShadow = MakeNamed<QCheckBox>(this, "cbxShadow", QStringLiteral("陰影 "));
  pnlShadow = settingsPanel(this, "pnlShadow", BtnclShadow, slidShadow, spinShadow, "BtnclShadow",
                            "slidShadow", "spinShadow");
  rdoUseAA = MakeNamed<QRadioButton>(this, "rdoUseAA", QStringLiteral("使用平滑算法 "));
  RdoUseAANo = MakeNamed<QRadioButton>(this, "RdoUseAANo", QStringLiteral("支援屏幕取詞 "));
  // Matches the initial m_useAA of false.
  RdoUseAANo->setChecked(true);
  GpBoxPreView = MakeNamed<QGroupBox>(this, "GpBoxPreView");
  GpBoxPreView->setMinimumSize(420, 90);
  MyAA = MakeNamed<TAATextW>(GpBoxPreView, "MyAA");
  MyAA->SetAutoSize(false);
  MyAA->Text().SetAlignment(Qt::AlignHCenter);
  MyAA->Text().SetLines({kPreviewText});
  m_label = MakeNamed<TSnvAATntLabel>(GpBoxPreView, "LbPreview");
  m_label->setText(kPreviewText);
  m_label->setAlignment(Qt::AlignHCenter);
  QFont labelFont = m_label->font();
  labelFont.setPointSize(16);
  m_label->setFont(labelFont);
  m_label->SetFontColor(kClWhite);
  m_label->SetColor(kClTeal);
  m_label->SetTransparent(false);
  // Taken from the label after its font and colours are set, so both previews start out alike.
  MyAA->SetTextFont({m_label->font(), m_label->FontColor()});
  MyAA->SetColor(m_label->Color());

  // Both previews fill the group; only the chosen one is shown.
  auto *preview = new QGridLayout(GpBoxPreView);
  preview->addWidget(MyAA, 0, 0);
  preview->addWidget(m_label, 0, 0);
  auto *fontRow = new QHBoxLayout;
  fontRow->addWidget(btnFont);
  fontRow->addWidget(btnAAEffect);
  fontRow->addStretch();
  auto *outRow = new QHBoxLayout;
  outRow->addWidget(cbxOutSkin);
  outRow->addWidget(pnlOutSkin, 1);
  auto *shadowRow = new QHBoxLayout;
  shadowRow->addWidget(cbxShadow);
  shadowRow->addWidget(pnlShadow, 1);
  auto *kindRow = new QHBoxLayout;
  kindRow->addWidget(rdoUseAA);
  kindRow->addWidget(RdoUseAANo);
  kindRow->addStretch();
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btn_Cancel);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(kindRow);
  layout->addLayout(fontRow);
  layout->addLayout(outRow);
  layout->addLayout(shadowRow);
  layout->addWidget(GpBoxPreView, 1);
  layout->addLayout(buttons);

  Hooks = AADialogHooks::Standard();
  // The value 1 equals QDialog::Accepted. Escape and the window's close button go through reject
  // and give 0, not the 2 used below, so a caller should test for 1 rather than for 2.
  connect(btnOk, &QPushButton::clicked, this, [this] { done(1); });
  connect(btn_Cancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(btnFont, &QPushButton::clicked, this, &TFmLbSubt_Setup::btnFontClick);
  connect(btnAAEffect, &QPushButton::clicked, this, &TFmLbSubt_Setup::btnAAEffectClick);
  // clicked, unlike toggled, is not sent by setChecked, so loading the check boxes from code does
  // not run cbxClick.
  connect(cbxOutSkin, &QCheckBox::clicked, this, &TFmLbSubt_Setup::cbxClick);
  connect(cbxShadow, &QCheckBox::clicked, this, &TFmLbSubt_Setup::cbxClick);
  // One connection covers both radio buttons: they share a parent and exclude each other, so
  // choosing either one toggles rdoUseAA.
  connect(rdoUseAA, &QRadioButton::toggled, this, &TFmLbSubt_Setup::ApplyControls);
  for (QSpinBox *spin : {spinOutSkin, spinShadow})
    connect(spin, &QSpinBox::valueChanged, this, &TFmLbSubt_Setup::ApplyControls);
  for (QSlider *slider : {slidOutSkin, slidShadow})
    connect(slider, &QSlider::valueChanged, this, &TFmLbSubt_Setup::ApplyControls);
  for (TColorButton *button : {btnclOutSkin, BtnclShadow})
    connect(button, &QPushButton::clicked, this, [this, button] { ColorButtonClick(button); });
  // Has Qt apply the style to the dialog now instead of at its first show.
  ensurePolished();
}

void TFmLbSubt_Setup::SetSource(quint16 value, TAATextW &text) {
  // The two bytes are split here: 0x0101 gives source 1 with smoothed text, 0x0001 gives source 1
  // with the plain label.
  m_source = value & 0xFF;
  m_useAA = (value >> 8) != 0;
  {
    // The braces end the lock before the explicit Changed() that follows.
    TAAUpdateLock lock(*MyAA);
    MyAA->SetTextFont(text.TextFont());
    MyAA->Text().SetFontEffect(text.Text().FontEffect());
  }
  MyAA->Changed();
  m_label->setFont(text.font());
  m_label->SetFontColor(text.FontColor());
  // The label takes over the outline, shadow and opacity; the other effect settings are passed to
  // MyAA alone.
  m_label->OutSkin().Assign(text.Text().FontEffect().OutSkin());
  m_label->Shadow().Assign(text.Text().FontEffect().Shadow());
  m_label->SetAlpha(text.Text().FontEffect().Alpha());
  LoadControls();
  // Comes after LoadControls because the panels follow the check boxes.
  UpdatePanels();
}

// The effects button follows the radio button while the previews follow m_useAA, so both have to
// agree before this is called. LoadControls and ApplyControls each see to that first.
void TFmLbSubt_Setup::ShowPreviews() {
  btnAAEffect->setVisible(rdoUseAA->isChecked());
  m_label->setVisible(!m_useAA);
  MyAA->setVisible(m_useAA);
}

void TFmLbSubt_Setup::LoadControls() {
  // Changing the radio button, a slider or a spin box sends signals that run ApplyControls.
  // Without the guard it would write controls not yet loaded over the label's settings, which the
  // lines below are still reading.
  BusyGuard loading(m_loading);
  (m_useAA ? rdoUseAA : RdoUseAANo)->setChecked(true);
  ShowPreviews();
  const TAAOutSkin &skin = m_label->OutSkin();
  cbxOutSkin->setChecked(skin.Enabled());
  spinOutSkin->setValue(skin.Depth());
  btnclOutSkin->SetColor(skin.Color());
  slidOutSkin->setValue(skin.Alpha());
  const TAAShadow &shadow = m_label->Shadow();
  cbxShadow->setChecked(shadow.Enabled());
  spinShadow->setValue(shadow.OffsetX());
  BtnclShadow->SetColor(shadow.Color());
  slidShadow->setValue(shadow.Alpha());
}

// Copies the outline and shadow controls into the label first and then from the label into MyAA,
// so both previews show the same settings whichever is visible.
void TFmLbSubt_Setup::ApplyControls() {
  if (m_loading.IsBusy()) return;
  m_useAA = rdoUseAA->isChecked();
  ShowPreviews();
  TAAOutSkin &skin = m_label->OutSkin();
  skin.SetEnabled(cbxOutSkin->isChecked());
  skin.SetDepth(spinOutSkin->value());
  skin.SetColor(btnclOutSkin->Color());
  skin.SetAlpha(slidOutSkin->value());
  TAAShadow &shadow = m_label->Shadow();
  shadow.SetEnabled(cbxShadow->isChecked());
  // One spin box serves both offsets: a value of 3 puts the shadow 3 across and 3 down.
  shadow.SetOffsetX(spinShadow->value());
  shadow.SetOffsetY(spinShadow->value());
  shadow.SetColor(BtnclShadow->Color());
  shadow.SetAlpha(slidShadow->value());
  m_label->update();
  {
    TAAUpdateLock lock(*MyAA);
    // Only these two parts are assigned, so blur, gradient, texture and the rest chosen in the
    // effects dialog stay in MyAA's effect.
    MyAA->Text().FontEffect().OutSkin().Assign(skin);
    MyAA->Text().FontEffect().Shadow().Assign(shadow);
  }
  MyAA->Changed();
}

// Shows and enables each panel only while its check box is ticked. Run it after any change to the
// boxes made from code, as that does not reach cbxClick.
void TFmLbSubt_Setup::UpdatePanels() {
  const std::pair<QCheckBox *, QFrame *> panels[] = {{cbxOutSkin, pnlOutSkin},
                                                     {cbxShadow, pnlShadow}};
  for (const auto &[check, panel] : panels) {
    const bool on = check->isChecked();
    panel->setVisible(on);
    panel->setEnabled(on);
    // A child hidden by its own setVisible(false) stays hidden when its parent is shown again, so
    // the children have to be switched in both directions along with the panel.
    for (QWidget *child : panel->findChildren<QWidget *>()) {
      child->setVisible(on);
      child->setEnabled(on);
    }
  }
}

void TFmLbSubt_Setup::cbxClick() {
  ApplyControls();
  UpdatePanels();
}

void TFmLbSubt_Setup::ColorButtonClick(TColorButton *button) {
  TColor color = button->Color();
  // A cancel or an unset hook leaves the button's colour alone.
  if (Hooks.ChooseColor && Hooks.ChooseColor(this, color)) button->SetColor(color);
  ApplyControls();
}

void TFmLbSubt_Setup::btnFontClick() {
  // The label's font and colour are the starting point. The standard chooser replaces the font
  // only, so the colour passes through unchanged.
  TAATextFont font{m_label->font(), m_label->FontColor()};
  if (!Hooks.ChooseFont || !Hooks.ChooseFont(this, font)) return;
  m_label->setFont(font.Font);
  m_label->SetFontColor(font.Color);
  {
    TAAUpdateLock lock(*MyAA);
    // MyAA gets the same font, which keeps the hidden preview ready for a switch of the radio
    // buttons.
    MyAA->SetTextFont(font);
  }
  MyAA->Changed();
}

void TFmLbSubt_Setup::btnAAEffectClick() {
  // The hook edits a separate effect object, so a cancel leaves MyAA's effect untouched.
  TAAEffect effect;
  effect.Assign(MyAA->Text().FontEffect());
  if (!Hooks.EditEffect || !Hooks.EditEffect(this, MyAA->TextFont(), effect)) return;
  {
    TAAUpdateLock lock(*MyAA);
    MyAA->Text().SetFontEffect(effect);
  }
  MyAA->Changed();
  {
    // Moving the slider would otherwise run ApplyControls while the spin box still holds the old
    // offset, and that old offset would overwrite the one just accepted.
    BusyGuard loading(m_loading);
    cbxShadow->setChecked(effect.Shadow().Enabled());
    BtnclShadow->SetColor(effect.Shadow().Color());
    slidShadow->setValue(effect.Shadow().Alpha());
    spinShadow->setValue(effect.Shadow().OffsetX());
  }
  // setChecked above does not send clicked, so the shadow panel has to be brought in line here.
  UpdatePanels();
}

#include "moc_TFmLbSubt_Setup.cpp"
