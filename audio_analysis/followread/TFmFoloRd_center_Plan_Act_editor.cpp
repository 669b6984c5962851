/*
 * Edits one action record through a FoloRdActEditor, which holds the record while the controls
 * only show it. SetRec fills the controls; after that each change goes through ReadControls, which
 * hands all the values back to the editor, refreshes the result text and enables the fields of the
 * chosen unit. EditAct wraps this in a modal run and touches the caller's record only on OK.
 */
#include "audio_analysis/followread/TFmFoloRd_center_Plan_Act_editor.h"

#include "foundation/UiLanguage.h"
#include "platform/widgets/NamedWidget.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

TFmFoloRd_center_Plan_Act_editor::TFmFoloRd_center_Plan_Act_editor(QWidget *parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("FmFoloRd_center_Plan_Act_editor"));
  setWindowTitle(QStringLiteral("set time"));
  rbBySentence = MakeNamed<QRadioButton>(this, "rbBySentence", QStringLiteral("以句子長度為單位"));
  EdPcn = MakeNamed<QDoubleSpinBox>(this, "EdPcn");
  EdPcn->setDecimals(1);
  EdPcn->setSingleStep(0.1);
  // The limit is a percentage but the box shows a multiple of the sentence length, so 150 percent
  // reads as 1.5 x. Dividing by 100.0 keeps the fraction that integer division would drop.
  EdPcn->setRange(0, kFoloRdMaxPercent / 100.0);
  EdPcn->setSuffix(QStringLiteral(" x"));
  lbPcnPlus = MakeNamed<QLabel>(this, "lbPcnPlus", QStringLiteral("+"));
  EdPcnPlus = MakeNamed<QSpinBox>(this, "EdPcnPlus");
  EdPcnPlus->setRange(-kFoloRdMaxOffsetSec, kFoloRdMaxOffsetSec);
  lbPcnSec = MakeNamed<QLabel>(this, "lbPcnSec", QStringLiteral("秒"));
  rbBySec = MakeNamed<QRadioButton>(this, "rbBySec", QStringLiteral("以秒數"));
  EdSec = MakeNamed<QSpinBox>(this, "EdSec");
  EdSec->setRange(0, kFoloRdMaxActValue);
  lbSec = MakeNamed<QLabel>(this, "lbSec", QStringLiteral("秒"));
  LbCount = MakeNamed<QLabel>(this, "LbCount", QStringLiteral("次"));
  LbTimeResult = MakeNamed<QLabel>(this, "LbTimeResult");
  btnOk = MakeNamed<QPushButton>(this, "btnOk", QStringLiteral("OK"));
  btnCancel = MakeNamed<QPushButton>(this, "btnCancel", QStringLiteral("Cancel"));
  btnOk->setDefault(true);

  auto *grid = new QGridLayout;
  grid->addWidget(rbBySentence, 0, 0, 1, 5);
  grid->addWidget(EdPcn, 1, 1);
  grid->addWidget(lbPcnPlus, 1, 2);
  grid->addWidget(EdPcnPlus, 1, 3);
  grid->addWidget(lbPcnSec, 1, 4);
  grid->addWidget(rbBySec, 2, 0, 1, 5);
  grid->addWidget(EdSec, 3, 1);
  grid->addWidget(lbSec, 3, 2);
  // Shares its cell with lbSec; SetRec makes just one of the two visible, depending on whether the
  // value is a count or seconds.
  grid->addWidget(LbCount, 3, 2);
  grid->setColumnMinimumWidth(0, 16);
  grid->setColumnStretch(5, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(LbTimeResult);
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // One radio button is enough to watch: the two are exclusive siblings, so checking rbBySec also
  // toggles this one.
  connect(rbBySentence, &QRadioButton::toggled, this, [this] { ReadControls(); });
  connect(EdPcn, &QDoubleSpinBox::valueChanged, this, [this] { ReadControls(); });
  connect(EdPcnPlus, &QSpinBox::valueChanged, this, [this] { ReadControls(); });
  connect(EdSec, &QSpinBox::valueChanged, this, [this] { ReadControls(); });
  connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFmFoloRd_center_Plan_Act_editor::SetRec(const TRec_foloRdAct &rec) {
  m_editor = FoloRdActEditor(rec);
  const TRec_foloRdAct &shown = m_editor.Rec();
  {
    // Unblocked, the first control set would run ReadControls and copy the others' old values into
    // m_editor before they are filled.
    const QSignalBlocker a(rbBySentence), b(EdPcn), c(EdPcnPlus), d(EdSec);
    rbBySentence->setChecked(shown.IsRelative);
    // Both buttons are set because Qt ignores unchecking the checked button of an exclusive group;
    // checking the other one is what clears it.
    rbBySec->setChecked(!shown.IsRelative);
    EdPcn->setValue(m_editor.FactorText().toDouble());
    EdPcnPlus->setValue(shown.OffsetSec);
    EdSec->setValue(shown.ActValue);
  }
  const bool count = m_editor.IsCount();
  setWindowTitle(m_editor.Caption());
  for (QWidget *w : {static_cast<QWidget *>(rbBySentence), static_cast<QWidget *>(EdPcn),
                     static_cast<QWidget *>(lbPcnPlus), static_cast<QWidget *>(EdPcnPlus),
                     static_cast<QWidget *>(lbPcnSec), static_cast<QWidget *>(rbBySec),
                     static_cast<QWidget *>(lbSec)})
    w->setVisible(!count);
  LbCount->setVisible(count);
  // The signals were blocked above, so the result text and the enabled fields are brought up to
  // date here.
  ReadControls();
}

void TFmFoloRd_center_Plan_Act_editor::ReadControls() {
  m_editor.ReadBack(rbBySentence->isChecked(), EdPcn->value(), EdPcnPlus->value(), EdSec->value());
  LbTimeResult->setText(m_editor.ResultText());
  ShowChoice();
}

void TFmFoloRd_center_Plan_Act_editor::ShowChoice() {
  const bool bySentence = m_editor.Rec().IsRelative;
  EdPcn->setEnabled(bySentence);
  EdPcnPlus->setEnabled(bySentence);
  EdSec->setEnabled(!bySentence);
}

TRec_foloRdAct TFmFoloRd_center_Plan_Act_editor::Rec() {
  ReadControls();
  return m_editor.Rec();
}

bool EditAct(TRec_foloRdAct &rec, QWidget *parent) {
  TFmFoloRd_center_Plan_Act_editor editor(parent);
  // The language is applied before SetRec, which then sets the window title from the action's own
  // caption.
  ApplyLangToForm(&editor);
  editor.SetRec(rec);
  if (editor.exec() != QDialog::Accepted) return false;
  rec = editor.Rec();
  return true;
}
