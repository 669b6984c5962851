#pragma once

#include "foundation/QzMessageBox.h"
#include "playback/study_bar/TFoloRd_Plan.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The plan editor without its window: the plans of the plan folder with an
// "Add New..." entry, the working plan with its actions, and the saving,
// deleting and editing rules. Rows are numbered from 1 (0: none), as the
// grid shows them under its header. Questions go through the message box;
// the save name through an asker. Main thread.
class FoloRdPlanEditor {
 public:
  static const QString kAddNew;       // "Add New..."
  static const QString kNewPlanName;  // "my plan"

  struct GridRow {
    QString Type, Time, Unit, Memo, ShowSub;
  };
  struct Buttons {
    bool Insert, Add, Delete, Up, Down;
  };
  // The file name the learner chose for the plan (proposed: `name`, in
  // `folder`); empty when cancelled.
  using SaveNameAsker = std::function<QString(const QString &folder, const QString &name)>;

  explicit FoloRdPlanEditor(int uiCharset);
  void SetSaveNameAsker(SaveNameAsker ask) { m_askSaveName = std::move(ask); }

  // Lists the plans, selects `name` (else the first entry) and loads it.
  void Init(const QString &folder, const QString &name);
  const QStringList &Entries() const { return m_entries; }
  int Selected() const { return m_selected; }
  bool AddNewSelected() const { return m_entries.value(m_selected) == kAddNew; }
  // The plan file of the entry (-1: the selected one).
  QString PlanPath(int index = -1) const;
  // The selected entry; empty when none.
  QString GetPlanName() const { return m_entries.value(m_selected); }
  const TFoloRd_Plan &Plan() const { return m_plan; }
  int UiCharset() const { return m_charset; }

  // Yes, No or Cancel (kIdYes, kIdNo, kIdCancel) when the plan changed; Yes
  // without asking when it did not. Yes saves, and turns into Cancel when
  // the plan could not be saved.
  int AskSave();
  // The plan box moved to `index`: Cancel to the question keeps the old one.
  void SelectPlan(int index);
  // Saves under a name the learner chooses, in the plan folder; false when
  // cancelled or not written.
  bool SaveAs();
  bool DeletePlan();
  // Closing: false when the learner cancelled the save question.
  bool CanClose() { return AskSave() != kIdCancel; }
  // With nobody to answer: a changed plan is saved to its own file; false when
  // that fails or the plan is a new one without a name yet.
  bool SaveUnattended();

  QList<GridRow> Rows() const;
  int Row() const { return m_row; }
  void SetRow(int row);
  Buttons ButtonStates() const;
  void AddAct();
  void InsertAct();
  void DeleteAct();
  void MoveUp();
  void MoveDown();
  // Edits the selected action's record; stored (true) when `edit` accepts a
  // record that differs.
  bool EditAct(const std::function<bool(TRec_foloRdAct &)> &edit);
  // The pick lists: another type resets the action to that type's defaults.
  void SetActType(int row, quint8 type);
  void SetShowSub(int row, quint8 showSub);

 private:
  void RebuildEntries(const QString &select);
  void LoadSelected();
  bool SaveTo(const QString &path);
  void Changed(int row);

  int m_charset;
  QString m_folder;
  QStringList m_entries;
  int m_selected = -1;
  TFoloRd_Plan m_plan;
  int m_row = 0;
  SaveNameAsker m_askSaveName;
};
