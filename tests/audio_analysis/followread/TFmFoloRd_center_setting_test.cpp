#include "audio_analysis/followread/TFmFoloRd_center_setting.h"

#include "playback/study_bar/TFoloRd_Plan.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

void SavePlan(const QString &folder, const QString &name, const QString &description) {
  TFoloRd_Plan plan;
  plan.Description = description;
  plan.Add();
  plan.SaveToFile(folder + name + ".RepPlan");
}

// The plan asked for is chosen when it exists, else the default plan; the
// description follows the choice.
TEST(TFmFoloRd_center_setting, ListsThePlansAndShowsTheChosenOnesDescription) {
  struct Row {
    const char *name;
    QString asked;
    QString chosen;
  };
  const Row rows[] = {
      {"a plan of the learner", "my evening plan", "my evening plan"},
      {"a missing plan", "gone", DefaultPlanNames[0]},
      {"no plan", "", DefaultPlanNames[0]},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    SavePlan(folder, "my evening plan", "Listen twice, then speak.");
    TFmFoloRd_center_setting form;
    form.Init(folder, row.asked);
    for (const QString &name : DefaultPlanNames)
      EXPECT_TRUE(QFileInfo::exists(folder + name + ".RepPlan")) << name.toStdString();
    EXPECT_EQ(form.cBoxPlan->count(), DefaultPlanNames.size() + 1);
    EXPECT_EQ(form.GetPlanName(), row.chosen);
    TFoloRd_Plan plan;
    plan.LoadFromFile(folder + row.chosen + ".RepPlan");
    EXPECT_EQ(form.RichEdit1->toPlainText(), QString(plan.Description).replace("\r\n", "\n"));
  }
}

// After the plan editor the plan it ended on is chosen, else the one before.
TEST(TFmFoloRd_center_setting, ThePlanEditorsChoiceIsTaken) {
  QTemporaryDir dir;
  const QString folder = dir.path() + '/';
  TFmFoloRd_center_setting form;
  form.Init(folder, DefaultPlanNames[1]);
  form.OnEditPlans = [&](QString &name) {
    SavePlan(folder, "new plan", "Mine.");
    name = "new plan";
  };
  form.btnPlanEditor->click();
  EXPECT_EQ(form.GetPlanName(), "new plan");
  EXPECT_EQ(form.RichEdit1->toPlainText(), "Mine.");
  form.OnEditPlans = [](QString &name) { name = "deleted plan"; };
  form.btnPlanEditor->click();
  EXPECT_EQ(form.GetPlanName(), "new plan");
  int mic = 0;
  form.OnAdjustMic = [&] { ++mic; };
  form.btnAdjMic->click();
  EXPECT_EQ(mic, 1);
}

}  // namespace
