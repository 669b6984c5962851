/*
 * Lets the learner tick word lists in a grid and merges the ticked ones into the filter tables.
 * ShowTables sets the two flags and loads the rows of the matching folder; OK merges, stores the
 * rows and closes, Cancel throws unsaved edits away. m_folder and m_settingsFile always belong
 * together and describe the rows now shown, so rows must be saved before LoadRows moves both to
 * another folder.
 */
#include "dictionary/panes/TFmDict_FilterTb_set.h"

#include "dictionary/panes/NamedControl.h"

#include "dictionary/panes/DictDialogRunner.h"
#include "dictionary/panes/FilterTables.h"
#include "dictionary/panes/TDictGridView.h"
#include "foundation/FileUtils.h"
#include "foundation/LongOperation.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TIniBergGd.h"
#include "foundation/UiLanguage.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kForbid = QStringLiteral("select_forbid");
const QString kOnly = QStringLiteral("select_only");
// The chosen kind's column is the wide one; both keep room for a check box.
constexpr int kChosenWidth = 64;
constexpr int kOtherWidth = 30;

}  // namespace

TFmDict_FilterTb_set::TFmDict_FilterTb_set(QWidget *parent)
    : QDialog(parent), m_rows(NewFilterGridRows()) {
  setObjectName(QStringLiteral("FmDict_FilterTb_set"));
  setWindowTitle(QStringLiteral("words filter.  單詞過濾表管理"));
  resize(760, 440);
  cbxPro = named<QCheckBox>("cbxPro", "pro", this);
  rdoForbid = named<QRadioButton>(
      "rdoForbid", QStringLiteral("忽略:  忽略選取字庫的字( 如最簡單的小學字庫 )"), this);
  rdoOnly = named<QRadioButton>(
      "rdoOnly", QStringLiteral("特定:  只學習某些特定字庫 ( 如只選取 大學四、六級字庫 )"), this);
  rdoForbid->setStyleSheet(QStringLiteral("color: purple"));
  rdoOnly->setStyleSheet(QStringLiteral("color: teal"));
  // These three text columns can be typed in; the other text columns are read-only.
  gdvw1 = new TDictGridView(m_rows, {"System", "Class", "description"}, this);
  gdvw1->setObjectName(QStringLiteral("gdvw1"));
  gdvw1->SetCheckVeto(
      [this](int row, const QString &column, bool on) { return CanCheck(row, column, on); });
  btnOK = named<QPushButton>("btnOK", "OK", this);
  btnCancel = named<QPushButton>("btnCancel", "Cancel", this);

  auto *kinds = new QVBoxLayout();
  kinds->addWidget(rdoForbid);
  kinds->addWidget(rdoOnly);
  auto *top = new QHBoxLayout();
  top->addLayout(kinds, 1);
  top->addWidget(cbxPro);
  auto *bottom = new QHBoxLayout();
  bottom->addStretch(1);
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  auto *all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(gdvw1, 1);
  all->addLayout(bottom);

  connect(cbxPro, &QCheckBox::clicked, this, &TFmDict_FilterTb_set::cbxProClick);
  connect(rdoForbid, &QRadioButton::clicked, this, &TFmDict_FilterTb_set::rdoKindClick);
  connect(rdoOnly, &QRadioButton::clicked, this, &TFmDict_FilterTb_set::rdoKindClick);
  connect(btnOK, &QPushButton::clicked, this, &TFmDict_FilterTb_set::btnOKClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFmDict_FilterTb_set::btnCancelClick);
  connect(gdvw1, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
    if (m_rows.ColumnName(column) == "filename") OpenSelectedFile();
  });
  // Comes last, when the controls it translates exist and have their names.
  ApplyLangToForm(this);
}

TFmDict_FilterTb_set::~TFmDict_FilterTb_set() = default;

QString TFmDict_FilterTb_set::DefaultFilterTableFile() { return ::DefaultFilterTableFile(); }

bool TFmDict_FilterTb_set::EditFilterTables(bool &studyOnly, bool &professional,
                                            QString &fileName) {
  TFmDict_FilterTb_set dialog;
  dialog.ShowTables(studyOnly, professional);
  // Unless the learner accepts, the caller's three variables stay untouched.
  if (RunDictDialog(dialog) != QDialog::Accepted) return false;
  studyOnly = dialog.StudyOnlyChosen();
  professional = dialog.ProfessionalChosen();
  // studyOnly already holds the learner's new choice here, not the value passed in.
  fileName = studyOnly ? StudyOnlyTableFile() : ForbiddenTableFile();
  return true;
}

bool TFmDict_FilterTb_set::StudyOnlyChosen() const { return rdoOnly->isChecked(); }
bool TFmDict_FilterTb_set::ProfessionalChosen() const { return cbxPro->isChecked(); }

// Setting a button from code does not emit clicked, so the rows and the column widths are brought
// up to date by direct calls.
void TFmDict_FilterTb_set::ShowTables(bool studyOnly, bool professional) {
  cbxPro->setChecked(professional);
  (studyOnly ? rdoOnly : rdoForbid)->setChecked(true);
  LoadRows();
  rdoKindClick();
}

// Rebuilds the rows for the folder cbxPro selects: stored rows first, then the scan, which adds
// lists without a row and drops rows without a list, then the sort by file name. With no settings
// file the scan alone fills the grid. m_loading makes CanCheck agree to everything meanwhile.
void TFmDict_FilterTb_set::LoadRows() {
  m_loading = true;
  m_folder = FilterTableFolder(cbxPro->isChecked());
  m_settingsFile = FilterSettingsFile(cbxPro->isChecked());
  m_rows.Clear();
  if (QFileInfo::exists(m_settingsFile))
    GridLoadRowsFromIni(m_rows, kFilterGridSection, m_settingsFile, false);
  ScanWordLists(m_rows, m_folder);
  m_rows.SortBy("filename");
  gdvw1->Refresh();
  m_loading = false;
}

// With onlyWhenStored a missing settings file is not created. A failed save is shown to the
// learner but not returned, so the caller carries on.
void TFmDict_FilterTb_set::SaveRows(bool onlyWhenStored) {
  if (onlyWhenStored && !QFileInfo::exists(m_settingsFile)) return;
  QString reason;
  if (!GridSaveRowsToIni(m_rows, kFilterGridSection, m_settingsFile, true, false, &reason))
    QzMessageBox(SaveErrorText(m_settingsFile, reason));
}

void TFmDict_FilterTb_set::rdoKindClick() {
  const bool only = rdoOnly->isChecked();
  // With study-only chosen, select_forbid becomes 30 wide and select_only 64; otherwise the
  // reverse. The grid set its own widths once at construction, so a refresh does not undo these.
  gdvw1->setColumnWidth(m_rows.Col(kForbid), only ? kOtherWidth : kChosenWidth);
  gdvw1->setColumnWidth(m_rows.Col(kOnly), only ? kChosenWidth : kOtherWidth);
}

void TFmDict_FilterTb_set::cbxProClick() {
  // The box has already changed when this runs, but m_settingsFile still names the previous
  // folder's file, so the old rows are saved to the right place. Swapping the two calls would lose
  // the edits.
  SaveRows(false);
  LoadRows();
  rdoKindClick();
}

// Keeps a list from being both ignored and studied. Clearing a tick always passes, and so does a
// row that is not the selected one. If the selected row has select_forbid ticked, ticking
// select_only shows the message and returns false, and the grid takes the tick back.
bool TFmDict_FilterTb_set::CanCheck(int row, const QString &column, bool on) {
  if (m_loading || !on || row != gdvw1->SelectedRow()) return true;
  const QString other = column == kForbid ? kOnly : kForbid;
  if (!m_rows.Checked(row, other)) return true;
  QzMessageBox(QStringLiteral(" can not check in both column "));
  return false;
}

void TFmDict_FilterTb_set::btnOKClick() {
  btnOK->setEnabled(false);
  FilterMergeResult result;
  {
    BusyCursorGuard hourglass;
    result = MergeFilterTables(m_rows, m_folder);
  }
  setWindowTitle(" total ignored words= " + QString::number(result.ignoredCount) +
                 " ;  total study-only words= " + QString::number(result.studyOnlyCount));
  if (!result.error.isEmpty()) {
    QzMessageBox(result.error);
    // The dialog stays open after a failed merge, so OK has to work again for another try.
    btnOK->setEnabled(true);
    return;
  }
  // The ticks are stored after the merge succeeded, and only into a settings file that already
  // exists.
  SaveRows(true);
  accept();
}

void TFmDict_FilterTb_set::btnCancelClick() {
  // Reads the stored rows again, so Rows() no longer shows the dropped edits. What a click on
  // cbxPro has saved in the meantime stays saved.
  LoadRows();
  reject();
}

void TFmDict_FilterTb_set::contextMenuEvent(QContextMenuEvent *event) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("用記事本開啟"), this, &TFmDict_FilterTb_set::OpenSelectedFile);
  menu.addAction(QStringLiteral("開啟資料夾"), this, &TFmDict_FilterTb_set::OpenFolder);
  menu.exec(event->globalPos());
}

void TFmDict_FilterTb_set::OpenSelectedFile() {
  const int row = gdvw1->SelectedRow();
  // The folder and the name are simply joined, so m_folder must end with a separator. The desktop
  // picks the program that opens the list.
  if (row >= 0)
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder + m_rows.Cell(row, "filename")));
}

void TFmDict_FilterTb_set::OpenFolder() {
  QDesktopServices::openUrl(QUrl::fromLocalFile(m_folder));
}
