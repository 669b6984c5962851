/*
 * Shows a FoloRdPlanEditor as a list of plans and a grid of actions. The editor object holds the
 * plan, the chosen entry and the chosen action; a click calls one of its operations, and
 * ShowPlans, ShowGrid or ShowButtons then redraws from it, so the widgets are never the source of
 * truth. Actions count from 1 in the editor's Row, with 0 for none, but from 0 in the grid, and
 * the code converts at each crossing. Every way of closing passes through done, where the editor
 * can refuse.
 */
#include "audio_analysis/followread/TFmFoloRd_center_Plan_Editor.h"

#include "audio_analysis/followread/FoloRdPlanTexts.h"
#include "audio_analysis/followread/TFmFoloRd_center_Plan_Act_editor.h"
#include "foundation/UiLanguage.h"
#include "platform/widgets/NamedWidget.h"

#include <QComboBox>
#include <QDebug>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kColType = 0;
constexpr int kColShowSub = 4;
}  // namespace

TFmFoloRd_center_Plan_Editor::TFmFoloRd_center_Plan_Editor(int uiCharset, QWidget *parent)
    : QDialog(parent),
      m_editor(uiCharset),
      m_editAct([this](TRec_foloRdAct &rec) { return EditAct(rec, this); }) {
  setObjectName(QStringLiteral("FmFoloRd_center_Plan_Editor"));
  setWindowTitle(QStringLiteral("plan editor"));
  lbPlan = MakeNamed<QLabel>(this, "lbPlan", QStringLiteral("Plan"));
  cBoxPlan = MakeNamed<QComboBox>(this, "cBoxPlan");
  btnPlanSaveAs = MakeNamed<QPushButton>(this, "btnPlanSaveAs", QStringLiteral("Save As..."));
  btnPlanDelete = MakeNamed<QPushButton>(this, "btnPlanDelete", QStringLiteral("Delete plan"));
  gd1 = MakeNamed<QTableWidget>(this, "gd1");
  gd1->setColumnCount(5);
  gd1->setHorizontalHeaderLabels({QStringLiteral("動作"), QStringLiteral("時間或次數"),
                                  QStringLiteral("單位"), QStringLiteral("說明"),
                                  QStringLiteral("顯示字幕")});
  gd1->setSelectionMode(QAbstractItemView::SingleSelection);
  gd1->setSelectionBehavior(QAbstractItemView::SelectRows);
  gd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gd1->horizontalHeader()->setStretchLastSection(true);
  // Four columns get a starting width; the fifth takes the space left over because the last
  // section stretches.
  for (const auto &[column, width] : {std::pair{kColType, 120}, {1, 110}, {2, 50}, {3, 80}})
    gd1->setColumnWidth(column, width);
  btnActAdd = MakeNamed<QPushButton>(this, "btnActAdd", QStringLiteral("Add"));
  btnActInsert = MakeNamed<QPushButton>(this, "btnActInsert", QStringLiteral("Insert"));
  btnActDelete = MakeNamed<QPushButton>(this, "btnActDelete", QStringLiteral("Delete"));
  btnActUp = MakeNamed<QPushButton>(this, "btnActUp", QStringLiteral("Up"));
  btnActDown = MakeNamed<QPushButton>(this, "btnActDown", QStringLiteral("Down"));
  btnActEdit = MakeNamed<QPushButton>(this, "btnActEdit", QStringLiteral("Edit..."));
  btnClose = MakeNamed<QPushButton>(this, "btnClose", QStringLiteral("Close"));

  auto *plans = new QHBoxLayout;
  plans->addWidget(lbPlan);
  plans->addWidget(cBoxPlan, 1);
  plans->addWidget(btnPlanSaveAs);
  plans->addWidget(btnPlanDelete);
  auto *acts = new QVBoxLayout;
  for (QPushButton *b : {btnActAdd, btnActInsert, btnActDelete, btnActUp, btnActDown, btnActEdit})
    acts->addWidget(b);
  acts->addStretch();
  acts->addWidget(btnClose);
  auto *middle = new QHBoxLayout;
  middle->addWidget(gd1, 1);
  middle->addLayout(acts);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(plans);
  layout->addLayout(middle, 1);
  resize(680, 340);

  // The activated signal comes only from a user's choice, so refilling the list in ShowPlans does
  // not select a plan again.
  connect(cBoxPlan, &QComboBox::activated, this, &TFmFoloRd_center_Plan_Editor::cBoxPlanChange);
  connect(btnPlanSaveAs, &QPushButton::clicked, this,
          &TFmFoloRd_center_Plan_Editor::btnPlanSaveAsClick);
  connect(btnPlanDelete, &QPushButton::clicked, this,
          &TFmFoloRd_center_Plan_Editor::btnPlanDeleteClick);
  connect(btnActAdd, &QPushButton::clicked, this, &TFmFoloRd_center_Plan_Editor::btnActAddClick);
  connect(btnActInsert, &QPushButton::clicked, this,
          &TFmFoloRd_center_Plan_Editor::btnActInsertClick);
  connect(btnActDelete, &QPushButton::clicked, this,
          &TFmFoloRd_center_Plan_Editor::btnActDeleteClick);
  connect(btnActUp, &QPushButton::clicked, this, &TFmFoloRd_center_Plan_Editor::btnActUpClick);
  connect(btnActDown, &QPushButton::clicked, this, &TFmFoloRd_center_Plan_Editor::btnActDownClick);
  connect(btnActEdit, &QPushButton::clicked, this, &TFmFoloRd_center_Plan_Editor::btnActEditClick);
  // QDialog routes accept, and reject on Escape or the title bar's close button, through done, so
  // the check there covers them all.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  // Takes just the first of the signal's four arguments, the new current row, which is -1 when no
  // cell is current.
  connect(gd1, &QTableWidget::currentCellChanged, this, [this](int row) { gd1SelectCell(row); });
  connect(gd1, &QTableWidget::cellDoubleClicked, this,
          &TFmFoloRd_center_Plan_Editor::btnActEditClick);
  // Runs after all the widgets exist, since it reaches only children made so far. Pick lists made
  // later install the filter themselves; the Save As dialog does not get it, so a name can be
  // typed there.
  for (QWidget *child : findChildren<QWidget *>()) child->installEventFilter(this);
  SetSaveNameAsker(
      [this](const QString &folder, const QString &name) { return AskSaveName(folder, name); });
}

void TFmFoloRd_center_Plan_Editor::SetSaveNameAsker(FoloRdPlanEditor::SaveNameAsker ask) {
  m_editor.SetSaveNameAsker(std::move(ask));
}

QString TFmFoloRd_center_Plan_Editor::AskSaveName(const QString &folder, const QString &name) {
  QFileDialog dialog(this, QStringLiteral("Save As"), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("RepPlan"));
  dialog.setNameFilter(QStringLiteral("*.RepPlan (*.RepPlan)"));
  dialog.selectFile(name + QStringLiteral(".RepPlan"));
  // Cancelling gives an empty string, the same as a dialog that returns no file.
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void TFmFoloRd_center_Plan_Editor::Init(const QString &folder, const QString &name) {
  m_editor.Init(folder, name);
  ShowPlans();
  ShowGrid();
}

void TFmFoloRd_center_Plan_Editor::ShowPlans() {
  const QSignalBlocker quiet(cBoxPlan);
  cBoxPlan->clear();
  cBoxPlan->addItems(m_editor.Entries());
  // Clearing the list lost its index, so the choice is restored from m_editor.
  cBoxPlan->setCurrentIndex(m_editor.Selected());
  btnPlanDelete->setEnabled(!m_editor.AddNewSelected());
}

// Puts a drop-down over a grid cell; the table takes ownership of it. The chosen index is stored
// directly as the action type or subtitle setting, so the order of `names` must match those
// values. The row is captured by number, which holds because ShowGrid builds new lists after each
// change: a choice in grid row 2 changes action 3.
QComboBox *TFmFoloRd_center_Plan_Editor::PickList(const QStringList &names, int chosen, int row,
                                                  int column) {
  auto *combo = new QComboBox;
  combo->addItems(names);
  combo->setCurrentIndex(chosen);
  combo->installEventFilter(this);
  gd1->setCellWidget(row, column, combo);
  connect(combo, &QComboBox::activated, this, [this, row, column](int index) {
    if (column == kColType) {
      m_editor.SetActType(row + 1, quint8(index));
    } else {
      m_editor.SetShowSub(row + 1, quint8(index));
    }
    ShowGrid();
  });
  return combo;
}

void TFmFoloRd_center_Plan_Editor::ShowGrid() {
  // Emptying and resizing the table can move the current cell; without the blocker gd1SelectCell
  // would overwrite the chosen action in m_editor halfway through the redraw.
  const QSignalBlocker quiet(gd1);
  const QList<FoloRdPlanEditor::GridRow> rows = m_editor.Rows();
  gd1->clearContents();
  gd1->setRowCount(int(rows.size()));
  const int charset = m_editor.UiCharset();
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList texts{rows[r].Type, rows[r].Time, rows[r].Unit, rows[r].Memo,
                            rows[r].ShowSub};
    for (int c = 0; c < texts.size(); ++c) gd1->setItem(r, c, new QTableWidgetItem(texts[c]));
    // GetAct counts from 0 like the grid, unlike SetActType and SetShowSub, which take row + 1.
    const TFoloRd_act &act = m_editor.Plan().GetAct(r);
    PickList(FoloRdActNames(charset), act.ActType, r, kColType);
    PickList(FoloRdShowSubNames(charset), act.ShowSub, r, kColShowSub);
  }
  // Row 3 in m_editor becomes grid row 2. Column 1 is a plain text cell, not one covered by a pick
  // list. With row 0 nothing is selected here.
  if (m_editor.Row() > 0) gd1->setCurrentCell(m_editor.Row() - 1, 1);
  // The blocked signals did not reach gd1SelectCell, so the buttons are updated directly.
  ShowButtons();
}

void TFmFoloRd_center_Plan_Editor::ShowButtons() {
  const FoloRdPlanEditor::Buttons b = m_editor.ButtonStates();
  btnActInsert->setEnabled(b.Insert);
  btnActAdd->setEnabled(b.Add);
  btnActDelete->setEnabled(b.Delete);
  btnActUp->setEnabled(b.Up);
  btnActDown->setEnabled(b.Down);
  btnActEdit->setEnabled(m_editor.Row() > 0);
}

void TFmFoloRd_center_Plan_Editor::cBoxPlanChange() {
  m_editor.SelectPlan(cBoxPlan->currentIndex());
  // The list is filled again from m_editor, so it shows the plan the editor ended up with,
  // whatever entry was clicked.
  ShowPlans();
  ShowGrid();
  gd1->setFocus();
}

void TFmFoloRd_center_Plan_Editor::btnPlanSaveAsClick() {
  // Only the list of plans is redrawn; the grid is left as it is.
  if (m_editor.SaveAs()) ShowPlans();
}

void TFmFoloRd_center_Plan_Editor::btnPlanDeleteClick() {
  if (!m_editor.DeletePlan()) return;
  ShowPlans();
  ShowGrid();
}

void TFmFoloRd_center_Plan_Editor::btnActAddClick() {
  m_editor.AddAct();
  ShowGrid();
}

void TFmFoloRd_center_Plan_Editor::btnActInsertClick() {
  m_editor.InsertAct();
  ShowGrid();
}

void TFmFoloRd_center_Plan_Editor::btnActDeleteClick() {
  m_editor.DeleteAct();
  ShowGrid();
}

void TFmFoloRd_center_Plan_Editor::btnActUpClick() {
  m_editor.MoveUp();
  // ShowGrid highlights the row m_editor has chosen after the move, so the selection is not
  // tracked here.
  ShowGrid();
}

void TFmFoloRd_center_Plan_Editor::btnActDownClick() {
  m_editor.MoveDown();
  ShowGrid();
}

void TFmFoloRd_center_Plan_Editor::btnActEditClick() {
  // A double click on a cell also leads here, even while the Edit button is disabled. The grid is
  // redrawn only when the edit was taken.
  if (m_editor.EditAct(m_editAct)) ShowGrid();
}

void TFmFoloRd_center_Plan_Editor::gd1SelectCell(int row) {
  // A current row of -1 becomes 0, no action chosen, which disables the Edit button.
  m_editor.SetRow(row + 1);
  ShowButtons();
}

void TFmFoloRd_center_Plan_Editor::SaveUnattended() {
  // Nobody is there to answer a message box, so a failed save is only logged.
  if (!m_editor.SaveUnattended()) qWarning().noquote() << "closing: the plan was not saved";
}

void TFmFoloRd_center_Plan_Editor::done(int result) {
  // Returning without calling the base keeps the dialog open and its exec loop running.
  if (!m_editor.CanClose()) return;
  QDialog::done(result);
}

// Typing edits nothing here; only Escape still closes the window.
bool TFmFoloRd_center_Plan_Editor::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keys without text, such as the arrows and function keys, pass through, so the grid can still
    // be walked. Enter, Tab and Space carry text and are swallowed; Escape carries text too, hence
    // its own test.
    if (!key->text().isEmpty() && key->key() != Qt::Key_Escape) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void EditPlans(const QString &planFolder, int uiCharset, QString &planName, QWidget *parent) {
  EnsureDefaultPlans(planFolder);
  TFmFoloRd_center_Plan_Editor editor(uiCharset, parent);
  ApplyLangToForm(&editor);
  editor.Init(planFolder, planName);
  editor.exec();
  // The result of exec is not looked at: however the window closed, the caller gets the plan
  // chosen last.
  planName = editor.GetPlanName();
}
