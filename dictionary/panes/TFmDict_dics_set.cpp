/*
 * Builds the dictionary manager dialog and turns its ticked rows into a list of dictionary files.
 * The constructor fills m_rows from the stored settings and then from a scan of the folders, and
 * gd1 shows those same rows. The move buttons all go through MoveSelected, which reorders m_rows
 * first and then refreshes the grid. OK stores the rows, Cancel reads the stored ones back.
 * LoadDictList wraps the whole cycle for callers, with or without showing the window.
 */
#include "dictionary/panes/TFmDict_dics_set.h"

#include "dictionary/panes/DictDialogRunner.h"
#include "dictionary/panes/DictListScan.h"
#include "dictionary/panes/TDictGridView.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TIniBergGd.h"
#include "foundation/UiLanguage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton *button(const char *name, const QString &text, QWidget *parent) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  // A push button in a QDialog is an auto-default button unless told otherwise, so Enter could
  // press a focused move button; this leaves Enter to btnOK, the explicit default.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TFmDict_dics_set::TFmDict_dics_set(const QString &userDictPath, QWidget *parent)
    : QDialog(parent), m_rows(NewDictGridRows()) {
  setObjectName(QStringLiteral("FmDict_dics_set"));
  setWindowTitle(QStringLiteral("dictionary manager 詞典管理"));
  resize(860, 420);
  // The result must be kept until after the scan: only without stored rows may the ticks be set
  // automatically, otherwise they would override the learner's choice.
  const bool chosen = LoadStoredRows();
  const QStringList folders = DictFolders(userDictPath);
  ScanDictionaries(m_rows, folders);
  if (!chosen) TickUsableRows(m_rows);

  gd1 = new TDictGridView(m_rows, {}, this);
  gd1->setObjectName(QStringLiteral("gd1"));
  btnUp = button("btnUp", "▲", this);
  btndown = button("btndown", "▼", this);
  btntop = button("btntop", "⤒", this);
  btnBottom = button("btnBottom", "⤓", this);
  btnOK = button("btnOK", "OK", this);
  btnCancel = button("btnCancel", "Cancel", this);
  btnOK->setDefault(true);
  LbNoDict = new QLabel(QStringLiteral("找不到詞典。請把 StarDict 詞典（每部詞典的 .ifo、.idx 和 "
                                       ".dict.dz 檔）放入下列資料夾之一，再開啟本視窗："),
                        this);
  LbNoDict->setObjectName(QStringLiteral("LbNoDict"));
  LbNoDict->setWordWrap(true);
  LbDictFolders = new QLabel(folders.join('\n'), this);
  LbDictFolders->setObjectName(QStringLiteral("LbDictFolders"));
  LbDictFolders->setTextInteractionFlags(Qt::TextSelectableByMouse);
  for (QLabel *label : {LbNoDict, LbDictFolders}) label->setVisible(m_rows.RowCount() == 0);

  auto *side = new QVBoxLayout();
  for (QPushButton *b : {btntop, btnUp, btndown, btnBottom}) side->addWidget(b);
  side->addStretch(1);
  auto *top = new QHBoxLayout();
  top->addWidget(gd1, 1);
  top->addLayout(side);
  auto *bottom = new QHBoxLayout();
  bottom->addStretch(1);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  auto *all = new QVBoxLayout(this);
  all->addWidget(LbNoDict);
  all->addWidget(LbDictFolders);
  all->addLayout(top, 1);
  all->addLayout(bottom);

  connect(btnUp, &QPushButton::clicked, this, &TFmDict_dics_set::btnUpClick);
  connect(btndown, &QPushButton::clicked, this, &TFmDict_dics_set::btndownClick);
  connect(btntop, &QPushButton::clicked, this, &TFmDict_dics_set::btntopClick);
  connect(btnBottom, &QPushButton::clicked, this, &TFmDict_dics_set::btnBottomClick);
  connect(btnOK, &QPushButton::clicked, this, &TFmDict_dics_set::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFmDict_dics_set::btnCancelClick);
  ApplyLangToForm(this);
}

TFmDict_dics_set::~TFmDict_dics_set() = default;

bool TFmDict_dics_set::LoadStoredRows() {
  m_rows.Clear();
  const QString stored = StoredDictSettingsFile();
  if (stored.isEmpty()) return false;
  GridLoadRowsFromIni(m_rows, kDictGridSection, stored, false);
  return true;
}

bool TFmDict_dics_set::LoadDictList(QStringList &target, bool show, const QString &userDictPath) {
  target.clear();
  TFmDict_dics_set dialog(userDictPath);
  // A hidden call skips the event loop and goes straight to the ticks the constructor produced.
  // After a cancel, target stays empty.
  if (show && RunDictDialog(dialog) != QDialog::Accepted) return false;
  target = CheckedDictFiles(dialog.m_rows);
  return true;
}

// Target rows outside the list are ignored here, so the buttons need no range checks: Up on row 0
// asks for -1, and Bottom on an empty list asks for 0 - 1 = -1. The selection follows the moved
// row, so repeated clicks carry the same dictionary further.
void TFmDict_dics_set::MoveSelected(int to) {
  const int from = gd1->SelectedRow();
  if (from < 0 || to < 0 || to >= m_rows.RowCount() || to == from) return;
  m_rows.MoveRow(from, to);
  gd1->Refresh();
  gd1->SelectRow(to);
  gd1->setFocus();
}

void TFmDict_dics_set::btnUpClick() { MoveSelected(gd1->SelectedRow() - 1); }
void TFmDict_dics_set::btndownClick() {
  if (gd1->SelectedRow() >= 0) MoveSelected(gd1->SelectedRow() + 1);
}
void TFmDict_dics_set::btntopClick() { MoveSelected(0); }
void TFmDict_dics_set::btnBottomClick() { MoveSelected(m_rows.RowCount() - 1); }

void TFmDict_dics_set::btnOKClick() {
  QString error;
  // A failed save is only reported; the dialog still closes as accepted.
  if (!SaveDictRows(m_rows, &error)) QzMessageBox(error);
  accept();
}

void TFmDict_dics_set::btnCancelClick() {
  LoadStoredRows();
  reject();
}
