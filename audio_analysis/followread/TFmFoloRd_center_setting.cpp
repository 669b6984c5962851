/*
 * Offers the plans of one folder in a combo box, with the chosen plan's description below. Init
 * has to come first, since it stores the folder the later steps read from. A changed selection, a
 * showing of the dialog and a refill after the plan editor each end in cBoxPlanChange, which loads
 * the plan file anew. The choice is held by the combo box alone.
 */
#include "audio_analysis/followread/TFmFoloRd_center_setting.h"

#include "audio_analysis/followread/FoloRdPlanFiles.h"
#include "platform/widgets/NamedWidget.h"
#include "playback/study_bar/TFoloRd_Plan.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The path is joined as folder + name + this, with no separator put in, so the folder given to
// Init has to end with one.
const QString kSettingPlanExtension = QStringLiteral(".RepPlan");

}  // namespace

TFmFoloRd_center_setting::TFmFoloRd_center_setting(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FmFoloRd_center_setting"));
  setWindowTitle(QStringLiteral("setting"));
  auto *layout = new QGridLayout(this);
  auto *planLabel = MakeNamed<QLabel>(this, "LbPlan", QStringLiteral("Follow-read plan"));
  cBoxPlan = MakeNamed<QComboBox>(this, "cBoxPlan");
  btnPlanEditor = MakeNamed<QPushButton>(this, "btnPlanEditor", QStringLiteral("Plan editor..."));
  RichEdit1 = MakeNamed<QTextEdit>(this, "RichEdit1");
  RichEdit1->setReadOnly(true);
  btnAdjMic = MakeNamed<QPushButton>(this, "btnAdjMic", QStringLiteral("Microphone..."));
  btnOK = MakeNamed<QPushButton>(this, "btnOK", QStringLiteral("OK"));
  layout->addWidget(planLabel, 0, 0);
  layout->addWidget(cBoxPlan, 0, 1);
  layout->addWidget(btnPlanEditor, 0, 2);
  layout->addWidget(RichEdit1, 1, 0, 1, 3);
  layout->addWidget(btnAdjMic, 2, 0);
  layout->addWidget(btnOK, 2, 2);
  layout->setColumnStretch(1, 1);
  resize(460, 300);
  connect(cBoxPlan, &QComboBox::currentIndexChanged, this,
          &TFmFoloRd_center_setting::cBoxPlanChange);
  connect(btnPlanEditor, &QPushButton::clicked, this,
          &TFmFoloRd_center_setting::btnPlanEditorClick);
  connect(btnAdjMic, &QPushButton::clicked, this, &TFmFoloRd_center_setting::btnAdjMicClick);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFmFoloRd_center_setting::Init(const QString &planFolder, const QString &planName) {
  m_planFolder = planFolder;
  EnsureDefaultPlans(planFolder);
  FillPlans(planName);
}

// The plan asked for, else the default plan, else the first.
void TFmFoloRd_center_setting::FillPlans(const QString &planName) {
  {
    // Keeps clear, addItems and setCurrentIndex from each loading a plan; the one load follows
    // after this scope.
    const QSignalBlocker quiet(cBoxPlan);
    cBoxPlan->clear();
    cBoxPlan->addItems(ListPlanNames(m_planFolder));
    int index = cBoxPlan->findText(planName);
    if (index < 0) index = cBoxPlan->findText(DefaultPlanNames.value(0));
    // findText gives -1 for a missing name, which becomes the first entry; on an empty list no
    // entry is chosen and the plan name is empty.
    cBoxPlan->setCurrentIndex(std::max(index, 0));
  }
  cBoxPlanChange();
}

QString TFmFoloRd_center_setting::GetPlanName() const { return cBoxPlan->currentText(); }

void TFmFoloRd_center_setting::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  cBoxPlanChange();
}

void TFmFoloRd_center_setting::cBoxPlanChange() {
  TFoloRd_Plan plan;
  const QString name = GetPlanName();
  if (!name.isEmpty()) plan.LoadFromFile(m_planFolder + name + kSettingPlanExtension);
  RichEdit1->setPlainText(PlanDescriptionToShow(name, plan.Description));
}

void TFmFoloRd_center_setting::btnPlanEditorClick() {
  if (!OnEditPlans) return;
  QString planName = GetPlanName();
  // The editor may change planName through the reference. If the plan it ended on is not in the
  // folder, the earlier choice is tried, and FillPlans falls back further if that is gone too.
  const QString before = planName;
  OnEditPlans(planName);
  FillPlans(ListPlanNames(m_planFolder).contains(planName) ? planName : before);
}

void TFmFoloRd_center_setting::btnAdjMicClick() {
  if (OnAdjustMic) OnAdjustMic();
}
