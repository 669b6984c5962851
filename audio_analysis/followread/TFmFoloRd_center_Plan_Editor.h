#pragma once

#include "audio_analysis/followread/FoloRdPlanEditor.h"
#include "foundation/IUnattendedSave.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The plan editor: the plans of the plan folder, the actions of the one
// chosen in a grid, and buttons to save, delete and rearrange. Edited with
// the mouse (key presses are swallowed). Closing asks to save a changed
// plan; with nobody to answer, a changed plan that has a name is saved to it.
// Main thread.
class TFmFoloRd_center_Plan_Editor : public QDialog, public IUnattendedSave {
 public:
  // `uiCharset`: the interface's character set (134, 136, other).
  explicit TFmFoloRd_center_Plan_Editor(int uiCharset, QWidget *parent = nullptr);

  void Init(const QString &folder, const QString &name);
  QString PlanPath(int index = -1) const { return m_editor.PlanPath(index); }
  QString GetPlanName() const { return m_editor.GetPlanName(); }
  FoloRdPlanEditor &Editor() { return m_editor; }
  void SaveUnattended() override;

  // Edits one action's record (the action editor); tests answer it.
  void SetActEditor(std::function<bool(TRec_foloRdAct &)> edit) { m_editAct = std::move(edit); }
  void SetSaveNameAsker(FoloRdPlanEditor::SaveNameAsker ask);

  QLabel *lbPlan;
  QComboBox *cBoxPlan;
  QPushButton *btnPlanSaveAs;
  QPushButton *btnPlanDelete;
  QTableWidget *gd1;
  QPushButton *btnActAdd;
  QPushButton *btnActInsert;
  QPushButton *btnActDelete;
  QPushButton *btnActUp;
  QPushButton *btnActDown;
  QPushButton *btnActEdit;
  QPushButton *btnClose;

  void cBoxPlanChange();
  void btnPlanSaveAsClick();
  void btnPlanDeleteClick();
  void btnActAddClick();
  void btnActInsertClick();
  void btnActDeleteClick();
  void btnActUpClick();
  void btnActDownClick();
  void btnActEditClick();
  void gd1SelectCell(int row);

  void done(int result) override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void ShowPlans();
  void ShowGrid();
  void ShowButtons();
  QComboBox *PickList(const QStringList &names, int chosen, int row, int column);
  QString AskSaveName(const QString &folder, const QString &name);

  FoloRdPlanEditor m_editor;
  std::function<bool(TRec_foloRdAct &)> m_editAct;
};

// Shows the plan editor over the plan folder (its default plans written
// first) with `planName` chosen; `planName` is the plan chosen at the end.
void EditPlans(const QString &planFolder, int uiCharset, QString &planName,
               QWidget *parent = nullptr);
