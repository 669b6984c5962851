#include "audio_analysis/followread/TFmFoloRd_center_Plan_Editor.h"

#include "audio_analysis/followread/TFmFoloRd_center_Plan_Act_editor.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The plan editor over a folder of the default plans; its save dialog
// answers with `saveAs`.
struct EditorRig {
  QTemporaryDir dir;
  QString saveAs;
  TFmFoloRd_center_Plan_Editor form{0};

  EditorRig() {
    EnsureDefaultPlans(dir.path());
    form.SetSaveNameAsker([this](const QString &, const QString &) { return saveAs; });
    form.Init(dir.path(), "default_01_simple");
    form.show();
  }
  void choosePlan(const QString &name) {
    form.cBoxPlan->setCurrentIndex(form.cBoxPlan->findText(name));
    emit form.cBoxPlan->activated(form.cBoxPlan->currentIndex());
  }
  QComboBox *pick(int row, int column) const {
    return qobject_cast<QComboBox *>(form.gd1->cellWidget(row, column));
  }
  QString cell(int row, int column) const { return form.gd1->item(row, column)->text(); }
};

// A new plan is saved as "my plan" when the learner moves on and says Yes;
// the grid shows the plan chosen, a play's value as a count.
TEST(TFmFoloRd_center_Plan_Editor, ANewPlanIsSavedWhenTheLearnerMovesOn) {
  EditorRig rig;
  ScriptedMessageBox box;
  EXPECT_EQ(rig.form.cBoxPlan->count(), 4);
  ASSERT_EQ(rig.form.gd1->rowCount(), 2);
  EXPECT_EQ(rig.pick(0, 0)->currentText(), "Play media");
  EXPECT_EQ(rig.cell(0, 2), "count");
  EXPECT_EQ(rig.cell(1, 2), "secs");
  EXPECT_EQ(rig.form.gd1->horizontalHeaderItem(0)->text(), QStringLiteral("動作"));

  rig.choosePlan("Add New...");
  ASSERT_EQ(rig.form.gd1->rowCount(), 1);
  EXPECT_FALSE(rig.form.btnPlanDelete->isEnabled());
  rig.saveAs = rig.dir.filePath("my plan.RepPlan");
  box.answer(kIdYes);
  rig.choosePlan("default_02_simple");
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, "the current plan has changed. Do you want to save ?");
  EXPECT_TRUE(QFileInfo::exists(rig.dir.filePath("my plan.RepPlan")));
  EXPECT_GE(rig.form.cBoxPlan->findText("my plan"), 0);
  EXPECT_EQ(rig.form.cBoxPlan->currentText(), "default_02_simple");
  EXPECT_EQ(rig.form.gd1->rowCount(), 5);
}

// The pick list sets the type (its defaults with it) and the buttons follow
// the row; a changed plan keeps the window open when the learner cancels.
TEST(TFmFoloRd_center_Plan_Editor, PickListsButtonsAndClosing) {
  EditorRig rig;
  ScriptedMessageBox box;
  rig.form.gd1->setCurrentCell(1, 1);
  EXPECT_TRUE(rig.form.btnActUp->isEnabled());
  EXPECT_FALSE(rig.form.btnActDown->isEnabled());
  rig.pick(1, 0)->setCurrentIndex(kActPause);
  emit rig.pick(1, 0)->activated(kActPause);
  EXPECT_EQ(rig.cell(1, 0), "Pause");
  EXPECT_EQ(rig.cell(1, 1), "1");
  EXPECT_EQ(rig.form.gd1->currentRow(), 1);

  box.answer(kIdCancel);
  rig.form.btnClose->click();
  EXPECT_TRUE(rig.form.isVisible());
  box.answer(kIdNo);
  rig.form.btnClose->click();
  EXPECT_FALSE(rig.form.isVisible());
  EXPECT_EQ(box.shown().size(), 2);
}

TEST(TFmFoloRd_center_Plan_Editor, TypingChangesNothing) {
  EditorRig rig;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(rig.form.cBoxPlan, &press);
  EXPECT_EQ(rig.form.cBoxPlan->currentText(), "default_01_simple");
}

TEST(TFmFoloRd_center_Plan_Editor, EditingAnActionGoesThroughTheActionEditor) {
  EditorRig rig;
  rig.form.SetActEditor([](TRec_foloRdAct &rec) {
    rec.Percent = 250;
    return true;
  });
  rig.form.gd1->setCurrentCell(1, 1);
  rig.form.btnActEdit->click();
  EXPECT_EQ(rig.cell(1, 1), "2.5x + 1");
}

// From the follow-read settings: the default plans are written first, and the
// plan chosen when the editor closes comes back.
TEST(TFmFoloRd_center_Plan_Editor, EditPlansGivesBackThePlanChosen) {
  QTemporaryDir dir;
  const QString folder = dir.filePath("Following reading plan");
  QString planName = "default_02_simple";
  QStringList shown;
  QTimer::singleShot(0, [&] {
    for (QWidget *window : QApplication::topLevelWidgets()) {
      auto *editor = dynamic_cast<TFmFoloRd_center_Plan_Editor *>(window);
      if (!editor || !editor->isVisible()) continue;
      shown = editor->Editor().Entries();
      editor->cBoxPlan->setCurrentIndex(2);
      emit editor->cBoxPlan->activated(2);
      editor->btnClose->click();
    }
  });
  EditPlans(folder, 0, planName);
  EXPECT_EQ(shown, QStringList({"default_01_simple", "default_02_simple", "default_03_Vantrel",
                                "Add New..."}));
  EXPECT_EQ(planName, "default_03_Vantrel");
}

// The action editor: a play shows only its count; a recording's rule is
// read back from the controls.
TEST(TFmFoloRd_center_Plan_Act_editor, ShowsACountOrATimeRule) {
  TFmFoloRd_center_Plan_Act_editor form;
  form.show();
  TRec_foloRdAct play;
  play.ActType = kActPlayMedia;
  play.ActValue = 2;
  form.SetRec(play);
  EXPECT_EQ(form.windowTitle(), "set count");
  EXPECT_TRUE(form.LbCount->isVisible());
  EXPECT_FALSE(form.rbBySentence->isVisible());
  EXPECT_EQ(form.EdSec->value(), 2);

  TRec_foloRdAct record;
  record.ActType = kActRecord;
  record.IsRelative = true;
  record.Percent = 120;
  record.OffsetSec = 1;
  form.SetRec(record);
  EXPECT_EQ(form.windowTitle(), "set time");
  EXPECT_FALSE(form.LbCount->isVisible());
  EXPECT_DOUBLE_EQ(form.EdPcn->value(), 1.2);
  EXPECT_EQ(form.LbTimeResult->text(), "1.2x + 1");
  EXPECT_FALSE(form.EdSec->isEnabled());
  form.EdPcn->setValue(2.3);
  EXPECT_EQ(form.Rec().Percent, 230);
  EXPECT_EQ(form.LbTimeResult->text(), "2.3x + 1");
  form.rbBySec->setChecked(true);
  form.EdSec->setValue(4);
  EXPECT_TRUE(form.EdSec->isEnabled());
  EXPECT_FALSE(form.EdPcn->isEnabled());
  EXPECT_EQ(form.LbTimeResult->text(), "4");
  EXPECT_FALSE(form.Rec().IsRelative);
}
}  // namespace
