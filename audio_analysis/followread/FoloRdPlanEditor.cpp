/*
 * Keeps a list of plan names, the selected entry and one working plan in step, while the grid row
 * is a 1-based position in that plan. Selecting an entry first settles unsaved changes, then loads
 * the plan afresh. Every edit that takes effect passes through Changed, which marks the plan
 * modified and brings the row back into range; AskSave and SaveUnattended rely on that mark. Init
 * has to come first, since it sets the folder all paths are built from.
 */
#include "audio_analysis/followread/FoloRdPlanEditor.h"

#include "audio_analysis/followread/FoloRdPlanFiles.h"
#include "audio_analysis/followread/FoloRdPlanTexts.h"
#include "foundation/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

const QString FoloRdPlanEditor::kAddNew = QStringLiteral("Add New...");
const QString FoloRdPlanEditor::kNewPlanName = QStringLiteral("my plan");

namespace {
const QString kPlanExt = QStringLiteral(".RepPlan");

// The plan name of a chosen file: its name only, so a plan never leaves the
// plan folder.
QString planNameOfFile(const QString &file) {
  // For example "D:/other/Slow.repplan" gives "Slow"; a cancelled, empty choice stays empty, which
  // SaveAs takes as a refusal.
  QString name = QFileInfo(file).fileName();
  if (name.endsWith(kPlanExt, Qt::CaseInsensitive)) name.chop(kPlanExt.size());
  return name.trimmed();
}
}  // namespace

FoloRdPlanEditor::FoloRdPlanEditor(int uiCharset) : m_charset(uiCharset) {}

void FoloRdPlanEditor::Init(const QString &folder, const QString &name) {
  m_folder = WithSlash(folder);
  RebuildEntries(name);
  LoadSelected();
}

void FoloRdPlanEditor::RebuildEntries(const QString &select) {
  m_entries = ListPlanNames(m_folder);
  m_entries << kAddNew;
  // An unknown or empty name makes indexOf give -1, which becomes entry 0. With no plans in the
  // folder that entry is "Add New..." itself, so the list is never empty.
  m_selected = std::max(0, int(m_entries.indexOf(select)));
}

QString FoloRdPlanEditor::PlanPath(int index) const {
  // The "Add New..." entry is no file name, so it maps to "my plan.RepPlan" in the folder.
  const QString entry = m_entries.value(index < 0 ? m_selected : index);
  return m_folder + (entry == kAddNew ? kNewPlanName : entry) + kPlanExt;
}

// "Add New..." starts a plan of one "Play media" action, not yet saved.
void FoloRdPlanEditor::LoadSelected() {
  m_plan.Clear();
  m_plan.Description.clear();
  if (AddNewSelected()) {
    m_plan.Add().SetType(kActPlayMedia);
    // Marked as modified at once, so leaving the new plan brings up the save question even when
    // nothing was edited.
    m_plan.PlanModified = true;
  } else {
    m_plan.LoadFromFile(PlanPath());
  }
  m_row = m_plan.Count() > 0 ? 1 : 0;
}

bool FoloRdPlanEditor::SaveTo(const QString &path) {
  QString reason;
  if (m_plan.SaveToFile(path, &reason)) return true;
  QzMessageBox(SaveErrorText(QDir::toNativeSeparators(path), reason));
  return false;
}

int FoloRdPlanEditor::AskSave() {
  if (!m_plan.PlanModified) return kIdYes;
  const int answer =
      QzMessageBoxEx(QStringLiteral("the current plan has changed. Do you want to save ?"),
                     kMbYes | kMbNo | kMbCancel, kDefNone);
  if (answer != kIdYes) return answer;
  // A new plan has no file of its own yet, so it goes through the name question; cancelling there
  // also counts as Cancel here.
  const bool saved = AddNewSelected() ? SaveAs() : SaveTo(PlanPath());
  return saved ? kIdYes : kIdCancel;
}

bool FoloRdPlanEditor::SaveUnattended() {
  if (!m_plan.PlanModified) return true;
  // Calls the plan's own SaveToFile, not SaveTo, because SaveTo would report a failure in a
  // message box.
  return !AddNewSelected() && m_plan.SaveToFile(PlanPath());
}

void FoloRdPlanEditor::SelectPlan(int index) {
  if (index == m_selected || index < 0 || index >= m_entries.size()) return;
  // The name is kept, not the index: AskSave may run SaveAs, which rebuilds the sorted list. If
  // "my plan" is added ahead of the wanted entry, that entry moves from index 2 to 3.
  const QString wanted = m_entries[index];
  if (AskSave() == kIdCancel) return;
  // Saving a new plan added its name to the list.
  m_selected = std::max(0, int(m_entries.indexOf(wanted)));
  LoadSelected();
}

bool FoloRdPlanEditor::SaveAs() {
  if (!m_askSaveName) return false;
  const QString proposed = AddNewSelected() ? kNewPlanName : GetPlanName();
  const QString name = planNameOfFile(m_askSaveName(m_folder, proposed));
  // The list is rebuilt only after the file was written, so the new name is found in the folder
  // and becomes the selection.
  if (name.isEmpty() || !SaveTo(m_folder + name + kPlanExt)) return false;
  RebuildEntries(name);
  return true;
}

bool FoloRdPlanEditor::DeletePlan() {
  if (m_selected < 0 || AddNewSelected()) return false;
  const QString name = GetPlanName();
  if (IsFirstDefaultPlan(name)) {
    QzMessageBox(QStringLiteral("You can not delete system default plan."));
    return false;
  }
  // The file is touched only after a Yes: any other answer ends the condition before the removal
  // is tried.
  if (QzMessageBoxEx(QStringLiteral("Delete the Plan : ") + name + QStringLiteral(" ?"),
                     kMbYes | kMbCancel, kDefNone) != kIdYes ||
      !QFile::remove(PlanPath()))
    return false;
  RebuildEntries({});
  LoadSelected();
  return true;
}

QList<FoloRdPlanEditor::GridRow> FoloRdPlanEditor::Rows() const {
  QList<GridRow> rows;
  for (int i = 0; i < m_plan.Count(); ++i) {
    const TFoloRd_act &act = m_plan.GetAct(i);
    // value() gives an empty text for a type or subtitle value outside the name lists, so an odd
    // record still gets its row.
    rows.append({FoloRdActNames(m_charset).value(act.ActType), act.GetTimeText(),
                 FoloRdUnitText(act.ActType, m_charset), QString(),
                 FoloRdShowSubNames(m_charset).value(act.ShowSub)});
  }
  return rows;
}

void FoloRdPlanEditor::SetRow(int row) { m_row = std::clamp(row, 0, m_plan.Count()); }

// An empty plan can still be given its first action.
FoloRdPlanEditor::Buttons FoloRdPlanEditor::ButtonStates() const {
  const int count = m_plan.Count();
  if (count == 0) return {true, true, false, false, false};
  const bool any = m_row != 0;
  // With three actions, row 1 allows Down but not Up, row 3 Up but not Down; row 0 turns all five
  // off.
  return {any, any, any, m_row > 1, any && m_row != count};
}

void FoloRdPlanEditor::Changed(int row) {
  m_plan.PlanModified = true;
  // The lower bound is 1 as soon as there is an action, so after an edit a row is selected unless
  // the plan is empty.
  m_row = std::clamp(row, m_plan.Count() > 0 ? 1 : 0, m_plan.Count());
}

void FoloRdPlanEditor::AddAct() {
  m_plan.Add();
  Changed(m_plan.Count());
}

void FoloRdPlanEditor::InsertAct() {
  // Row 0 counts as row 1, which lets an empty plan take its first action. The row number stays,
  // so inserting at row 3 uses index 2 and selects row 3.
  const int at = std::max(m_row, 1);
  m_plan.Insert(at - 1);
  Changed(at);
}

void FoloRdPlanEditor::DeleteAct() {
  if (m_row < 1) return;
  m_plan.Delete(m_row - 1);
  // Deleting row 3 of 3 leaves two actions and selects row 2; deleting the only one gives row 0.
  Changed(std::min(m_row, m_plan.Count()));
}

void FoloRdPlanEditor::MoveUp() {
  if (m_row <= 1) return;
  m_plan.MoveUp(m_row - 1);
  Changed(m_row - 1);
}

void FoloRdPlanEditor::MoveDown() {
  if (m_row < 1 || m_row >= m_plan.Count()) return;
  m_plan.MoveDown(m_row - 1);
  Changed(m_row + 1);
}

bool FoloRdPlanEditor::EditAct(const std::function<bool(TRec_foloRdAct &)> &edit) {
  if (m_row < 1) return false;
  TFoloRd_act &act = m_plan.GetAct(m_row - 1);
  // The callback edits a copy, so a refused edit leaves the plan as it was, and an accepted one
  // without a difference does not mark it modified.
  TRec_foloRdAct rec = act.GetRec();
  if (!edit(rec) || FoloRdActEquals(rec, act.GetRec())) return false;
  act.SetRec(rec);
  Changed(m_row);
  return true;
}

void FoloRdPlanEditor::SetActType(int row, quint8 type) {
  if (row < 1 || row > m_plan.Count() || type > kActPause) return;
  TFoloRd_act &act = m_plan.GetAct(row - 1);
  // Choosing the same type again must stop here, as SetType would throw away the action's values.
  if (act.ActType == type) return;
  act.SetType(type);
  Changed(row);
}

void FoloRdPlanEditor::SetShowSub(int row, quint8 showSub) {
  if (row < 1 || row > m_plan.Count() || showSub > kShowSubMessageOnly) return;
  TFoloRd_act &act = m_plan.GetAct(row - 1);
  if (act.ShowSub == showSub) return;
  act.ShowSub = showSub;
  Changed(row);
}
