#include "audio_analysis/followread/TFmFoloRd_center_setting.h"

#include "foundation/ProgramPaths.h"
#include "playback/study_bar/TFoloRd_Plan.h"
#include "support/ScopedUiLanguage.h"

#include <QComboBox>
#include <QFile>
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

// A default plan's description reads in the interface's language (from the language files), while
// the plan file keeps the words it was written with; a description the learner changed shows as
// the learner wrote it.
TEST(TFmFoloRd_center_setting, DefaultPlanDescriptionsReadInTheInterfacesLanguage) {
  struct Row {
    const char *name;
    int lang;
    int plan;
    const char *changedTo;  // the learner's own description, or null
    const char *shownStart;
    const char *notShown;
  } rows[] = {
      {"simplified", 1, 0, nullptr, "听 --> 说", "Listen"},
      {"traditional", 2, 2, nullptr, "第一輪：聽，說，顯示字幕\n第二輪", "round"},
      {"English", 0, 1, nullptr, "Listen --> speak --> speak --> play my voice", "Sound"},
      {"changed by the learner", 1, 0, "Listen twice.", "Listen twice.", "听"},
  };
  const QString savedDir = ProgramDir;
  ProgramDir = SONVERA_PROGRAM_DIR "/";
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ScopedUiLanguage language(row.lang);
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QString plan = DefaultPlanNames[row.plan];
    EnsureDefaultPlans(folder);
    if (row.changedTo) SavePlan(folder, plan, QString::fromUtf8(row.changedTo));
    QFile file(folder + plan + ".RepPlan");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    TFmFoloRd_center_setting form;
    form.Init(folder, plan);
    const QString shown = form.RichEdit1->toPlainText();
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8(row.shownStart))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QString::fromUtf8(row.notShown))) << shown.toStdString();
    file.seek(0);
    EXPECT_EQ(file.readAll(), stored);
  }
  ProgramDir = savedDir;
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
