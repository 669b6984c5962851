/*
 * Edits a private copy of the MP3 settings. SetSettings writes the copy and then the controls,
 * while each user action goes the other way through readControls, and both end by showing the
 * groups that fit the chosen bit rate mode. The copy follows the controls at once, not on OK, and
 * Cancel does not restore it, so a caller may take Settings() only after the dialog was accepted.
 */
#include "export/sentences/TFmMp3SettingUI.h"

#include "platform/widgets/NamedWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Filled in the order of Bitrates(), so a combo index is also an index into that list, as
// SetSettings needs. The items must stay bare numbers because readControls parses their text.
QComboBox *bitrateCombo(QWidget *parent, const char *name) {
  auto *combo = MakeNamed<QComboBox>(parent, name);
  for (int kbps : TMp3EncSettings::Bitrates()) combo->addItem(QString::number(kbps));
  return combo;
}

}  // namespace

TFmMp3SettingUI::TFmMp3SettingUI(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FmMp3SettingUI"));
  setWindowTitle(QStringLiteral("Mp3 Setting"));
  GBox_BRModeC = MakeNamed<QGroupBox>(this, "GBox_BRModeC");
  GBox_BRModeC->setTitle(QStringLiteral("固定位元速率  "));
  CboBRC = bitrateCombo(GBox_BRModeC, "CboBRC");
  auto *cbr = new QHBoxLayout(GBox_BRModeC);
  cbr->addWidget(CboBRC);
  cbr->addWidget(new QLabel(QStringLiteral("kbps"), GBox_BRModeC));
  cbr->addStretch();

  GBox_BRModeV = MakeNamed<QGroupBox>(this, "GBox_BRModeV");
  LbBRVMin = MakeNamed<QLabel>(GBox_BRModeV, "LbBRVMin", QStringLiteral("最小位元率 "));
  CboBRVMin = bitrateCombo(GBox_BRModeV, "CboBRVMin");
  LbBRVMax = MakeNamed<QLabel>(GBox_BRModeV, "LbBRVMax", QStringLiteral("最大位元率   "));
  CboBRVMax = bitrateCombo(GBox_BRModeV, "CboBRVMax");
  auto *vbr = new QGridLayout(GBox_BRModeV);
  vbr->addWidget(LbBRVMin, 0, 0);
  vbr->addWidget(CboBRVMin, 0, 1);
  vbr->addWidget(LbBRVMax, 1, 0);
  vbr->addWidget(CboBRVMax, 1, 1);

  GBox_Qu = MakeNamed<QGroupBox>(this, "GBox_Qu");
  GBox_Qu->setTitle(QStringLiteral("品質 "));
  SlidQu = MakeNamed<QSlider>(GBox_Qu, "SlidQu");
  SlidQu->setOrientation(Qt::Horizontal);
  // The same 1 to 10 as the Quality field, so the value passes both ways unchanged.
  SlidQu->setRange(1, 10);
  SlidQu->setValue(5);
  lbQuHigh = MakeNamed<QLabel>(GBox_Qu, "lbQuHigh", QStringLiteral("高品質"));
  lbQuSmall = MakeNamed<QLabel>(GBox_Qu, "lbQuSmall", QStringLiteral("檔案小"));
  lbQuN = MakeNamed<QLabel>(GBox_Qu, "lbQuN", QStringLiteral("5 "));
  auto *quality = new QHBoxLayout(GBox_Qu);
  quality->addWidget(lbQuHigh);
  quality->addWidget(SlidQu, 1);
  quality->addWidget(lbQuSmall);
  quality->addWidget(lbQuN);

  CkbVBR = MakeNamed<QCheckBox>(this, "CkbVBR", QStringLiteral("變動位元速率  "));
  btnOk = MakeNamed<QPushButton>(this, "btnOk", QStringLiteral("OK"));
  btnCancel = MakeNamed<QPushButton>(this, "btnCancel", QStringLiteral("Cancel"));
  btnOk->setDefault(true);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(CkbVBR);
  layout->addWidget(GBox_BRModeC);
  layout->addWidget(GBox_BRModeV);
  layout->addWidget(GBox_Qu);
  layout->addLayout(buttons);

  // activated reports only the user's choice, so setCurrentIndex in SetSettings does not set off
  // readControls.
  for (QComboBox *combo : {CboBRC, CboBRVMin, CboBRVMax})
    connect(combo, &QComboBox::activated, this, [this] { readControls(); });
  // Unlike the other signals here, valueChanged also fires when code moves the slider.
  connect(SlidQu, &QSlider::valueChanged, this, [this] { readControls(); });
  connect(CkbVBR, &QCheckBox::clicked, this, [this] { readControls(); });
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  SetSettings(DefaultMp3Settings());
}

void TFmMp3SettingUI::SetSettings(const TMp3EncSettings &settings) {
  m_settings = settings;
  CkbVBR->setChecked(settings.Vbr);
  // A rate outside the list shows as the next lower one: 100 kbps shows 96. m_settings keeps the
  // 100 until the user changes some control.
  CboBRC->setCurrentIndex(TMp3EncSettings::ShownBitrateIndex(settings.CbrKbps));
  CboBRVMin->setCurrentIndex(TMp3EncSettings::ShownBitrateIndex(settings.VbrMinKbps));
  CboBRVMax->setCurrentIndex(TMp3EncSettings::ShownBitrateIndex(settings.VbrMaxKbps));
  // Without the blocker a moved slider would call readControls, which would replace m_settings
  // with the shown values, such as 96 for 100. The label must then be set by hand.
  const QSignalBlocker quiet(SlidQu);
  SlidQu->setValue(settings.Quality);
  // Read from the slider, which limits its value: a Quality of 12 shows 10.
  lbQuN->setText(QString::number(SlidQu->value()) + u' ');
  applyVisibility();
}

void TFmMp3SettingUI::readControls() {
  m_settings.Vbr = CkbVBR->isChecked();
  m_settings.CbrKbps = CboBRC->currentText().toInt();
  // With nothing selected the index is -1 and the text empty, which would parse as 0, so the
  // former value is kept.
  if (CboBRVMin->currentIndex() >= 0) m_settings.VbrMinKbps = CboBRVMin->currentText().toInt();
  if (CboBRVMax->currentIndex() >= 0) m_settings.VbrMaxKbps = CboBRVMax->currentText().toInt();
  m_settings.Quality = SlidQu->value();
  lbQuN->setText(QString::number(SlidQu->value()) + u' ');
  applyVisibility();
}

// Variable mode shows its own group and the quality slider. The constant group stays in view but
// greyed out.
void TFmMp3SettingUI::applyVisibility() {
  const bool vbr = CkbVBR->isChecked();
  GBox_BRModeV->setVisible(vbr);
  GBox_Qu->setVisible(vbr);
  GBox_BRModeC->setEnabled(!vbr);
  CboBRC->setEnabled(!vbr);
}
