/*
 * Runs the plan editor against real plan files in a temporary folder, with message boxes and the
 * save dialog answered by script. Init lists the folder and selects a plan, edits change the plan
 * in memory and mark it modified, and leaving or saving it writes a file. The tests follow that
 * path and compare what the learner would see with what is on disk. Rows are numbered from 1 in
 * the editor's calls, while the lists it returns are indexed from 0.
 */
#include "audio_analysis/followread/FoloRdPlanEditor.h"

#include "audio_analysis/followread/FoloRdPlanFiles.h"
#include "audio_analysis/followread/FoloRdPlanTexts.h"
#include "support/ScriptedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Must match the text of the editor to the letter, the space before the question mark included.
const QString kChanged = QStringLiteral("the current plan has changed. Do you want to save ?");

// A plan folder with the default plans, and an editor whose save dialog
// answers with the queued names.
struct PlanFolder {
  QTemporaryDir dir;
  // Full paths handed out one by one as the answers of the save dialog.
  QStringList savedNames;
  // The names the editor suggested, one for each time the dialog was asked for.
  QStringList proposed;
  FoloRdPlanEditor editor{1};

  PlanFolder() {
    EnsureDefaultPlans(dir.path());
    // The lambda holds this, so the fixture must stay where it was built.
    editor.SetSaveNameAsker([this](const QString &, const QString &name) {
      proposed << name;
      // An empty name stands for a cancelled dialog, which is also the answer once the queue has
      // run out.
      return savedNames.isEmpty() ? QString() : savedNames.takeFirst();
    });
  }
  QString plan(const QString &name) const { return dir.filePath(name + ".RepPlan"); }
  // Gives -1 when no entry has this name, so look names up only after Init has filled the list.
  int entry(const QString &name) const { return int(editor.Entries().indexOf(name)); }
  QStringList types() const {
    QStringList out;
    for (const auto &row : editor.Rows()) out << row.Type;
    return out;
  }
};

TEST(FoloRdPlanEditor, ListsThePlansThenAddNewAndSelectsTheGivenOne) {
  PlanFolder folder;
  // Opening for writing creates an empty file, closed when the temporary goes. It is listed all
  // the same, since listing goes by file name.
  QFile(folder.plan("a plan")).open(QIODevice::WriteOnly);
  QFile(folder.dir.filePath("notes.txt")).open(QIODevice::WriteOnly);
  folder.editor.Init(folder.dir.path(), "default_02_simple");
  EXPECT_EQ(folder.editor.Entries(),
            QStringList({"a plan", "default_01_simple", "default_02_simple", "default_03_Vantrel",
                         "Add New..."}));
  EXPECT_EQ(folder.editor.GetPlanName(), "default_02_simple");
  EXPECT_EQ(folder.editor.Plan().Count(), 5);
  EXPECT_EQ(folder.editor.Row(), 1);
  // The last entry has no file of its own yet; its path is the one a new plan would be saved
  // under.
  EXPECT_EQ(folder.editor.PlanPath(folder.entry("Add New...")), folder.plan("my plan"));

  // A name that is not in the folder falls back to the first entry.
  folder.editor.Init(folder.dir.path(), "gone");
  EXPECT_EQ(folder.editor.Selected(), 0);
}

// A new plan left for another: the learner is asked; Yes saves it under the
// name chosen (proposed "my plan"), No drops it, Cancel stays on it.
TEST(FoloRdPlanEditor, LeavingANewPlanAsksToSaveMyPlan) {
  struct Row {
    const char *name;
    int answer;
    QString savedAs;
    bool saved;
    const char *selectedAfter;
  } rows[] = {
      {"yes", kIdYes, "my plan.RepPlan", true, "default_03_Vantrel"},
      {"yes, the dialog cancelled", kIdYes, QString(), false, "Add New..."},
      {"no", kIdNo, QString(), false, "default_03_Vantrel"},
      {"cancel", kIdCancel, QString(), false, "Add New..."},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    PlanFolder folder;
    ScriptedMessageBox box;
    box.answer(row.answer);
    // Only the first case queues a name; in the others the dialog, if it is asked for at all,
    // counts as cancelled.
    if (!row.savedAs.isEmpty()) folder.savedNames << folder.dir.filePath(row.savedAs);
    folder.editor.Init(folder.dir.path(), "default_01_simple");
    folder.editor.SelectPlan(folder.entry("Add New..."));
    EXPECT_EQ(folder.types(), QStringList({"Play media"}));
    // Nothing was edited since the new plan was made, yet leaving it asks: a new plan counts as
    // changed from the start.
    folder.editor.SelectPlan(folder.entry("default_03_Vantrel"));
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].text, kChanged);
    EXPECT_EQ(box.shown()[0].buttons, kMbYes | kMbNo | kMbCancel);
    // The save dialog comes up only after Yes. Cancelling it has the same result as Cancel in the
    // question: nothing is written and the new plan stays selected.
    EXPECT_EQ(folder.proposed, row.answer == kIdYes ? QStringList{"my plan"} : QStringList());
    EXPECT_EQ(QFileInfo::exists(folder.plan("my plan")), row.saved);
    EXPECT_EQ(folder.editor.Entries().contains("my plan"), row.saved);
    EXPECT_EQ(folder.editor.GetPlanName(), row.selectedAfter);
  }
}

TEST(FoloRdPlanEditor, SavedPlansReadBackAndStayInThePlanFolder) {
  PlanFolder folder;
  ScriptedMessageBox box;
  folder.editor.Init(folder.dir.path(), "default_01_simple");
  folder.editor.AddAct();
  // The default plan has two acts, so the one just added is row 3; after reading back it is act 2,
  // counted from 0.
  folder.editor.SetActType(3, kActPause);
  // Only the base name of the answer counts. The folder is replaced by the plan folder and the
  // suffix by .RepPlan, so this is saved as mine.RepPlan there.
  folder.savedNames << "/somewhere/else/../mine.repplan";
  ASSERT_TRUE(folder.editor.SaveAs());
  EXPECT_EQ(folder.proposed, QStringList{"default_01_simple"});
  EXPECT_EQ(folder.editor.GetPlanName(), "mine");
  EXPECT_EQ(folder.types(), QStringList({"Play media", "Record", "Pause"}));
  TFoloRd_Plan read;
  ASSERT_TRUE(read.LoadFromFile(folder.plan("mine")));
  EXPECT_EQ(read.Count(), 3);
  EXPECT_EQ(read.GetAct(2).ActType, kActPause);
  EXPECT_EQ(read.Description, folder.editor.Plan().Description);
  // An unchanged plan is answered with Yes without a box, so callers can go on as after a
  // successful save.
  EXPECT_EQ(folder.editor.AskSave(), kIdYes);  // nothing changed since
  EXPECT_TRUE(box.shown().isEmpty());
}

// A plan that cannot be written is not reported as saved: the learner stays on it.
TEST(FoloRdPlanEditor, APlanThatCannotBeWrittenKeepsTheLearnerOnIt) {
  PlanFolder folder;
  folder.editor.Init(folder.dir.path(), "default_02_simple");
  // Takes the plan from five acts to four and marks it modified, without which leaving it would
  // not ask.
  folder.editor.DeleteAct();
  const QString path = folder.plan("default_02_simple");
  // The file has to go first, as a folder cannot be made under a name that a file holds.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QDir().mkpath(path + "/in the way"));  // the name is a folder now
  ScriptedMessageBox box;
  box.answer(kIdYes);
  folder.editor.SelectPlan(folder.entry("default_01_simple"));
  // The first box is the question, the second the failure. The selection, the four acts and the
  // modified mark must all survive, so that the learner can try again.
  ASSERT_EQ(box.shown().size(), 2);
  // With the system's reason, as every save tells it.
  EXPECT_EQ(box.shown()[1].text.toStdString(),
            ("Can't save " + path + ": Is a directory").toStdString());
  EXPECT_EQ(folder.editor.GetPlanName(), "default_02_simple");
  EXPECT_EQ(folder.editor.Plan().Count(), 4);
  EXPECT_TRUE(folder.editor.Plan().PlanModified);
}

TEST(FoloRdPlanEditor, TheFirstDefaultPlanCannotBeDeleted) {
  PlanFolder folder;
  ScriptedMessageBox box;
  folder.editor.Init(folder.dir.path(), "default_01_simple");
  // Refused with a message instead of a question, so no answer is queued here.
  EXPECT_FALSE(folder.editor.DeletePlan());
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, "You can not delete system default plan.");
  EXPECT_TRUE(QFileInfo::exists(folder.plan("default_01_simple")));

  // The other default plans can be deleted, but only after Yes; Cancel leaves the file in place.
  folder.editor.SelectPlan(folder.entry("default_03_Vantrel"));
  box.answer(kIdCancel);
  EXPECT_FALSE(folder.editor.DeletePlan());
  EXPECT_EQ(box.shown().last().text, "Delete the Plan : default_03_Vantrel ?");
  EXPECT_EQ(box.shown().last().buttons, kMbYes | kMbCancel);
  box.answer(kIdYes);
  EXPECT_TRUE(folder.editor.DeletePlan());
  EXPECT_FALSE(QFileInfo::exists(folder.plan("default_03_Vantrel")));
  EXPECT_EQ(folder.editor.Entries(),
            QStringList({"default_01_simple", "default_02_simple", "Add New..."}));
  // The selected plan is gone, so the first one is selected and loaded, with its two acts.
  EXPECT_EQ(folder.editor.Selected(), 0);
  EXPECT_EQ(folder.editor.Plan().Count(), 2);
}

// The grid in the three character sets: plays count, the others take seconds.
TEST(FoloRdPlanEditor, RowsSpeakTheInterfaceCharset) {
  QTemporaryDir dir;
  EnsureDefaultPlans(dir.path());
  struct Row {
    int charset;
    QStringList first;  // of "Play media", shown without subtitle change
    QStringList second;
  } rows[] = {
      {0, {"Play media", "1", "count", "", "Don't care"}, {"Record", "1.2x + 1", "secs"}},
      {136, {"播放媒體", "1", "次", "", "略"}, {"錄音", "1.2x + 1", "秒"}},
      {134, {"播放媒体", "1", "次", "", "略"}, {"录音", "1.2x + 1", "秒"}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.charset);
    FoloRdPlanEditor editor(row.charset);
    editor.Init(dir.path(), "default_01_simple");
    const auto rows = editor.Rows();
    // Stops here if the count is wrong, as the lines below index both rows.
    ASSERT_EQ(rows.size(), 2);
    // Charset 136 gives the traditional and 134 the simplified Chinese texts. The time is the same
    // in all three: 120 percent and 1 second more reads 1.2x + 1.
    EXPECT_EQ(
        QStringList({rows[0].Type, rows[0].Time, rows[0].Unit, rows[0].Memo, rows[0].ShowSub}),
        row.first);
    EXPECT_EQ(QStringList({rows[1].Type, rows[1].Time, rows[1].Unit}), row.second);
  }
}

TEST(FoloRdPlanEditor, ButtonsFollowTheSelectedRow) {
  PlanFolder folder;
  folder.editor.Init(folder.dir.path(), "default_01_simple");
  folder.editor.AddAct();  // three rows
  struct Row {
    int row;
    bool insert, add, del, up, down;
  } rows[] = {
      {0, false, false, false, false, false},
      {1, true, true, true, false, true},
      {2, true, true, true, true, true},
      {3, true, true, true, true, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.row);
    // Row 0 means that no act is selected, and with acts in the plan every button is then off.
    // Otherwise only the ends differ: the first row cannot move up, the last cannot move down.
    folder.editor.SetRow(row.row);
    const auto b = folder.editor.ButtonStates();
    EXPECT_EQ(QList<bool>({b.Insert, b.Add, b.Delete, b.Up, b.Down}),
              QList<bool>({row.insert, row.add, row.del, row.up, row.down}));
  }
  for (int i = 0; i < 3; ++i) {
    // Row 1 each time, because the remaining acts move up after a delete; three rounds empty the
    // plan.
    folder.editor.SetRow(1);
    folder.editor.DeleteAct();
  }
  const auto empty = folder.editor.ButtonStates();
  // With no act left, Add and Insert stay on, or an empty plan could never be filled again.
  EXPECT_TRUE(empty.Add && empty.Insert);
  EXPECT_FALSE(empty.Delete || empty.Up || empty.Down);
  folder.editor.AddAct();
  EXPECT_EQ(folder.types(), QStringList({"Play media"}));
}

// Each change marks the plan, keeps the moved or new row selected.
TEST(FoloRdPlanEditor, ActionsMoveAndTheRowFollows) {
  PlanFolder folder;
  folder.editor.Init(folder.dir.path(), "default_01_simple");  // Play media, Record
  EXPECT_FALSE(folder.editor.Plan().PlanModified);
  // The steps share one editor, so each starts from the acts and the row that the step before
  // left; their order matters.
  struct Step {
    const char *name;
    std::function<void(FoloRdPlanEditor &)> act;
    QStringList types;
    int row;
  } steps[] = {
      {"down", [](auto &e) { e.SetRow(1), e.MoveDown(); }, {"Record", "Play media"}, 2},
      {"pause type", [](auto &e) { e.SetActType(2, kActPause); }, {"Record", "Pause"}, 2},
      {"up", [](auto &e) { e.MoveUp(); }, {"Pause", "Record"}, 1},
      {"insert", [](auto &e) { e.SetRow(2), e.InsertAct(); }, {"Pause", "Play media", "Record"}, 2},
      {"add", [](auto &e) { e.AddAct(); }, {"Pause", "Play media", "Record", "Play media"}, 4},
      {"delete last", [](auto &e) { e.DeleteAct(); }, {"Pause", "Play media", "Record"}, 3},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.name);
    step.act(folder.editor);
    EXPECT_TRUE(folder.editor.Plan().PlanModified);
    // Insert puts a new Play media before the selected row and selects it, while add appends one
    // at the end. Deleting the last of four rows moves the selection to the new last row, 3.
    EXPECT_EQ(folder.types(), step.types);
    EXPECT_EQ(folder.editor.Row(), step.row);
  }
}

TEST(FoloRdPlanEditor, AnEditIsStoredOnlyWhenAcceptedAndChanged) {
  PlanFolder folder;
  folder.editor.Init(folder.dir.path(), "default_01_simple");
  folder.editor.SetRow(2);
  // Accepted, but the act is the same as before, so nothing is stored and the plan stays
  // unmodified.
  EXPECT_FALSE(folder.editor.EditAct([](TRec_foloRdAct &) { return true; }));
  // The comma sets the percent and then returns false: the callback works on a copy, and a refused
  // edit must not reach the plan.
  EXPECT_FALSE(folder.editor.EditAct([](TRec_foloRdAct &r) { return r.Percent = 200, false; }));
  EXPECT_FALSE(folder.editor.Plan().PlanModified);
  EXPECT_TRUE(folder.editor.EditAct([](TRec_foloRdAct &r) { return r.Percent = 200, true; }));
  EXPECT_TRUE(folder.editor.Plan().PlanModified);
  // 200 percent with the offset of 1 kept from the default plan. Row 2 of the editor is index 1
  // here.
  EXPECT_EQ(folder.editor.Rows()[1].Time, "2.0x + 1");
  folder.editor.SetShowSub(2, kShowSubMessageOnly);
  EXPECT_EQ(folder.editor.Rows()[1].ShowSub, "No");
}

TEST(FoloRdPlanFiles, NamesOfThePlanFilesOnly) {
  QTemporaryDir dir;
  for (const char *name : {"b.RepPlan", "A.repplan", "c.RepPlan.bak", "d.txt"})
    QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
  // A folder with the right suffix is not a plan. Of the files, the suffix counts in either case
  // but must come last, so c.RepPlan.bak is left out.
  QDir().mkpath(dir.filePath("e.RepPlan"));
  EXPECT_EQ(ListPlanNames(dir.path()), QStringList({"A", "b"}));
  // A missing folder gives an empty list, not an error.
  EXPECT_TRUE(ListPlanNames(dir.filePath("missing")).isEmpty());
}
}  // namespace
