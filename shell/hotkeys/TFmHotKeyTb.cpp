/*
 * Runs the dialog in which hot keys are viewed, changed and saved. The grid holds the working
 * copy: selecting a row fills the edit controls, applying writes them back to the row, and OK
 * saves the grid to the current file before the registry is loaded from it. Duplicate marks go by
 * row number, so they are rebuilt after each sort or renumbering. A busy state keeps colouring and
 * sort handling off while rows are being replaced. ShowHotkeyDialog wraps all this with a backup
 * of the registry, which it puts back unless the dialog is accepted.
 */
#include "shell/hotkeys/TFmHotKeyTb.h"

#include "foundation/ConstStrings.h"
#include "foundation/FileUtils.h"
#include "foundation/LongOperation.h"
#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/win/VirtualKeys.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/HotkeyFiles.h"
#include "shell/hotkeys/IHotkeyHost.h"
#include "shell/hotkeys/THkeyGridView.h"
#include "shell/hotkeys/THotKey.h"
#include "shell/hotkeys/THotkeysInfo.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

// Points to the dialog constructed last; the destructor clears it only if it still points to the
// dialog being destroyed.
TFmHotKeyTb *FmHotKeyTb = nullptr;

namespace {

constexpr int kMinimumWidth = 560;
constexpr int kCellPadding = 12;
// The colour value 255 of the platform (blue, green, red bytes): pure red.
const QColor kDuplicateColor(255, 0, 0);

bool inputBox(QWidget *parent, const QString &caption, const QString &prompt, QString &value) {
  bool ok = false;
  const QString answer =
      QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
  // The caller's text changes only on OK, so a cancelled query leaves it as it was.
  if (ok) value = answer;
  return ok;
}

TFmHotKeyTb::InputQuery &inputQuery() {
  // A static inside the function holds the query in use, so SetInputQuery can replace it for all
  // dialogs; passing an empty function brings back the standard input box.
  static TFmHotKeyTb::InputQuery query = inputBox;
  return query;
}

// Paints the cells the window colours, in full even on the selected row.
class CellColoring : public QStyledItemDelegate {
 public:
  // The form is made the parent because setItemDelegate() takes no ownership; the delegate is
  // therefore deleted with the form.
  explicit CellColoring(TFmHotKeyTb *form) : QStyledItemDelegate(form), m_form(form) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    // A coloured cell skips the base painting altogether, which is why the selection highlight
    // can't cover the red.
    if (!m_form->gdvw1CellColoring(index.row(), index.column())) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->save();
    painter->fillRect(option.rect, kDuplicateColor);
    painter->setPen(Qt::white);
    painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data().toString());
    painter->restore();
  }

 private:
  TFmHotKeyTb *m_form;
};

}  // namespace

void TFmHotKeyTb::SetInputQuery(InputQuery query) {
  inputQuery() = query ? std::move(query) : InputQuery(inputBox);
}

TFmHotKeyTb::TFmHotKeyTb(IHotkeyHost &host, QWidget *parent) : QDialog(parent), m_host(host) {
  // Busy lasts until the constructor ends, so no cell is coloured while the table is loading.
  const BusyGuard busy(m_busy);
  const BusyCursorGuard hourglass;
  FmHotKeyTb = this;
  setObjectName("FmHotKeyTb");
  setWindowTitle(QString::fromUtf8("自訂快速鍵"));
  buildControls();
  layOutControls();
  connectControls();
  // The language and the current file are set before the steps that read them: FillFileList
  // selects the file's name, and PrepareGrid chooses columns by language.
  m_uiLanguage = CurrentUiLangId();
  m_currentFile = CurrentHotkeyTable();
  FillFileList();
  ApplyLangToForm(this);
  // The result is not checked: if the table can't be loaded, the dialog opens on whatever rows the
  // grid holds, and PrepareGrid still sets up its state.
  LoadLearnersHotkeyTable(*gdvw1, m_currentFile);
  PrepareGrid();
}

TFmHotKeyTb::~TFmHotKeyTb() {
  if (FmHotKeyTb == this) FmHotKeyTb = nullptr;
}

void TFmHotKeyTb::buildControls() {
  gdvw1 = MakeNamed<THkeyGridView>(this, "gdvw1");
  gdvw1->setItemDelegate(new CellColoring(this));
  MainMenu1 = MakeNamed<QMenuBar>(this, "MainMenu1");
  MuFile = MainMenu1->addMenu(QString::fromUtf8("檔案"));
  MuFile->setObjectName("MuFile");
  MuFileSave = MuFile->addAction(QString::fromUtf8("儲存"));
  MuFileSave->setObjectName("MuFileSave");
  MuFileSaveAs = MuFile->addAction(QString::fromUtf8("另存為"));
  MuFileSaveAs->setObjectName("MuFileSaveAs");
  lbl_files = MakeNamed<QLabel>(this, "lbl_files", QString::fromUtf8("快速鍵表:"));
  CboxFiles = MakeNamed<QComboBox>(this, "CboxFiles");
  lbl_HotKey1 = MakeNamed<QLabel>(this, "lbl_HotKey1", QString::fromUtf8("快速鍵:"));
  HotKey1 = MakeNamed<THotKey>(this, "HotKey1");
  HotKey1->setToolTip(QString::fromUtf8("按下新的快速鍵; Backspace 清除"));
  btnapply = MakeNamed<QPushButton>(this, "btnapply", QString::fromUtf8("應用"));
  lbl_apparea = MakeNamed<QLabel>(this, "lbl_apparea", QString::fromUtf8("有效範圍"));
  cbox_apparea = MakeNamed<QComboBox>(this, "cbox_apparea");
  cbox_apparea->addItems({QString::fromUtf8("整個程式"), QString::fromUtf8("字幕編輯器"),
                          QString::fromUtf8("字幕編輯器-scripttoSub")});
  lbl_description = MakeNamed<QLabel>(this, "lbl_description", QString::fromUtf8("描述"));
  ed_description = MakeNamed<QLineEdit>(this, "ed_description");
  Lbox_rep = MakeNamed<QListWidget>(this, "Lbox_rep");
  btnOk = MakeNamed<QPushButton>(this, "btnOk", QString::fromUtf8("確認"));
  btnCancel = MakeNamed<QPushButton>(this, "btnCancel", QString::fromUtf8("取消"));
  lbl_repDuplicate = MakeNamed<QLabel>(this, "lbl_repDuplicate", cnts_HotKeyTb_Duplicate);
  lbl_repReserved = MakeNamed<QLabel>(this, "lbl_repReserved", cnts_HotKeyTb_AvoidSystemKeys);
  // These two labels stay hidden for good; they only carry texts that ListSameKeyRows and
  // HotKey1Change copy into the list.
  lbl_repDuplicate->hide();
  lbl_repReserved->hide();
  btnapply->hide();
  Lbox_rep->hide();
  btnOk->setDefault(true);
}

void TFmHotKeyTb::layOutControls() {
  resize(900, 620);
  HotKey1->setFixedWidth(200);
  // Room for the reserved-key warning, its heading and eight keys.
  Lbox_rep->setFixedHeight(Lbox_rep->fontMetrics().height() * 9 + 12);
  auto *files = new QHBoxLayout;
  files->addWidget(lbl_files);
  files->addWidget(CboxFiles, 1);
  auto *edit = new QHBoxLayout;
  edit->addWidget(lbl_HotKey1);
  edit->addWidget(HotKey1);
  edit->addWidget(btnapply);
  edit->addSpacing(16);
  edit->addWidget(lbl_apparea);
  edit->addWidget(cbox_apparea);
  edit->addWidget(lbl_description);
  edit->addWidget(ed_description, 1);
  edit->addStretch();
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto *form = new QVBoxLayout(this);
  form->setMenuBar(MainMenu1);
  form->addLayout(files);
  form->addWidget(gdvw1, 1);
  form->addLayout(edit);
  form->addWidget(Lbox_rep);
  form->addLayout(buttons);
}

void TFmHotKeyTb::connectControls() {
  // Following the current cell instead of mouse clicks makes the edit controls keep up with
  // keyboard movement too.
  connect(gdvw1, &QTableWidget::currentCellChanged, this, &TFmHotKeyTb::gdvw1Click);
  connect(gdvw1, &THkeyGridView::columnSorted, this, &TFmHotKeyTb::gdvw1SortColumn);
  connect(HotKey1, &THotKey::hotKeyChanged, this, &TFmHotKeyTb::HotKey1Change);
  connect(btnapply, &QPushButton::clicked, this, &TFmHotKeyTb::btnapplyClick);
  connect(btnOk, &QPushButton::clicked, this, &TFmHotKeyTb::btnOkClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFmHotKeyTb::btnCancelClick);
  connect(MuFileSave, &QAction::triggered, this, &TFmHotKeyTb::MuFileSaveClick);
  connect(MuFileSaveAs, &QAction::triggered, this, &TFmHotKeyTb::MuFileSaveAsClick);
  // activated fires only for a choice made by the user, so the setCurrentIndex calls in
  // FillFileList and selectCurrentTableName don't start a table change.
  connect(CboxFiles, &QComboBox::activated, this, &TFmHotKeyTb::CboxFilesChange);
}

void TFmHotKeyTb::ApplyTable() {
  if (!m_registry) return;
  // Keys are released while the registry still has the entries they were registered from; loading
  // first would replace those entries.
  m_registry->ReleaseHotkeys();
  LoadInfoFromGrid();
  m_registry->RegisterHotkeys();
}

void TFmHotKeyTb::LoadInfoFromGrid() {
  if (m_registry) m_registry->LoadInfoFromGrid(*gdvw1);
}

void TFmHotKeyTb::FillFileList() {
  EnsureUserHotkeyFiles();
  CboxFiles->clear();
  CboxFiles->addItems(UserHotkeyTables());
  selectCurrentTableName();
  // The current table may not be in the learner's folder; the box then shows its first entry
  // instead of nothing.
  if (CboxFiles->currentIndex() < 0) CboxFiles->setCurrentIndex(0);
}

void TFmHotKeyTb::selectCurrentTableName() {
  CboxFiles->setCurrentIndex(CboxFiles->findText(QFileInfo(m_currentFile).fileName()));
}

void TFmHotKeyTb::ShowUserColumns() {
  for (int c = 0; c < Hkey::kColumnCount; ++c) {
    IBergGrid::ColumnLayout layout = gdvw1->Layout(c);
    // The English name column appears only in the English UI. Visibility comes from these rules
    // each time, whatever layout the loaded file brought.
    layout.visible =
        kHkeyColumns[c].visible && (c != Hkey::col_funName || m_uiLanguage == kUiLangEng);
    // Widths are only ever raised here: a stored width of 30 becomes 50, while one of 80 stays.
    if (c == Hkey::col_Id) layout.width = std::max(layout.width, 50);
    if (c == Hkey::col_description) layout.width = std::max(layout.width, 300);
    if (c == Hkey::col_Hkey) layout.width = std::max(layout.width, widestKeyWidth());
    gdvw1->SetLayout(c, layout);
  }
  fitWidthToColumns();
}

// A key with every modifier on the longest key name fits its cell whole.
int TFmHotKeyTb::widestKeyWidth() const {
  return gdvw1->fontMetrics().horizontalAdvance("Ctrl+Shift+Alt+Num Del") + kCellPadding;
}

// As wide as the columns shown: no cut-off column and no empty band beside them.
void TFmHotKeyTb::fitWidthToColumns() {
  // Room for the vertical scroll bar is always counted, so its appearance doesn't cover the last
  // column. The column widths are read from the view, so the layouts must have been set before.
  int width = 2 * gdvw1->frameWidth() + gdvw1->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < Hkey::kColumnCount; ++c)
    if (!gdvw1->isColumnHidden(c)) width += gdvw1->columnWidth(c);
  const QMargins margins = layout()->contentsMargins();
  resize(std::max(kMinimumWidth, width + margins.left() + margins.right()), height());
}

// The colouring is rebuilt after the sort, so it fits the rows as shown.
void TFmHotKeyTb::PrepareGrid() {
  // This has to follow a load, because loading a table also brings its stored column layout.
  ShowUserColumns();
  gdvw1->SortByColumn(Hkey::col_Id, true);
  m_duplicates = std::make_unique<THkeysDuplicated>(*gdvw1, "col_Hkey_int");
  m_duplicates->Rebuild();
  gdvw1->SelectRow(0);
  // Called directly because selecting row 0 gives no change signal when that row is already
  // current, and the controls would keep the old table's values.
  ShowSelectedRow();
  // Cleared last, so that nothing done while preparing the grid counts as an edit by the user.
  m_modified = false;
}

void TFmHotKeyTb::gdvw1Click() { ShowSelectedRow(); }

void TFmHotKeyTb::ShowSelectedRow() {
  const int row = gdvw1->currentRow();
  ed_description->setText(gdvw1->CellText(row, Hkey::col_description));
  // Remembers the key the row holds: HotKey1Change goes back to it after a reserved key and
  // compares new keys with it.
  m_previousKey = VirtualKeys::TextToShortCut(gdvw1->CellText(row, Hkey::col_Hkey));
  HotKey1->SetHotKey(m_previousKey);
  // An unknown area text gives -1, which leaves the box without a selection.
  cbox_apparea->setCurrentIndex(AreaIndexOfText(gdvw1->CellText(row, Hkey::col_appareaStr)));
  ListSameKeyRows(m_previousKey);
  btnapply->hide();
}

void TFmHotKeyTb::ListSameKeyRows(quint16 shortCut) {
  Lbox_rep->clear();
  const QStringList rows =
      SameKeyRows(*gdvw1, gdvw1->currentRow(), VirtualKeys::ShortCutToText(shortCut));
  // The heading is added even when no row matches; the list is hidden in that case, so it is never
  // seen alone.
  Lbox_rep->addItem(lbl_repDuplicate->text());
  Lbox_rep->addItems(rows);
  Lbox_rep->setVisible(!rows.isEmpty());
}

void TFmHotKeyTb::HotKey1Change() {
  const quint16 key = HotKey1->HotKey();
  if (IsReservedHotkey(key)) {
    // A reserved key never stays in the control: the row's own key returns, and the warning takes
    // the place of the list of matching rows.
    HotKey1->SetHotKey(m_previousKey);
    btnapply->hide();
    Lbox_rep->clear();
    // A list item is one line, so the warning is split at any of the three line-break forms.
    Lbox_rep->addItems(lbl_repReserved->text().split(QRegularExpression("\r\n|\r|\n")));
    Lbox_rep->show();
    return;
  }
  ListSameKeyRows(key);
  // Once shown, the button stays until the edits are applied, a reserved key is refused or a row
  // is shown again; returning to the old key doesn't hide it. isHidden() tells the button's own
  // state, even while the dialog itself isn't visible.
  if (btnapply->isHidden()) btnapply->setVisible(key != m_previousKey);
}

void TFmHotKeyTb::ApplyEditsToRow() {
  const int row = gdvw1->currentRow();
  if (row < 0) return;
  const quint16 key = HotKey1->HotKey();
  const int area = cbox_apparea->currentIndex();
  gdvw1->SetCellText(row, Hkey::col_description, ed_description->text());
  // Text and number are written together, since the list of equal keys compares the text while the
  // duplicate marks use the number.
  gdvw1->SetCellText(row, Hkey::col_Hkey, VirtualKeys::ShortCutToText(key));
  gdvw1->SetCellText(row, Hkey::col_Hkey_int, QString::number(key));
  gdvw1->SetCellText(row, Hkey::col_appareaStr,
                     area >= 0 && area < kHkeyAreaTexts.size() ? kHkeyAreaTexts[area] : "prog");
  gdvw1->SetCellText(row, Hkey::col_apparea, cbox_apparea->currentText());
  // The row holds the key now: a refused key next puts this one back.
  m_previousKey = key;
  m_modified = true;
  btnapply->hide();
}

bool TFmHotKeyTb::gdvw1CellColoring(int row, int column) const {
  // m_duplicates is null until the first PrepareGrid, and while a table is being changed its row
  // numbers may belong to the old rows.
  return !m_busy.IsBusy() && m_duplicates && column == Hkey::col_Hkey &&
         m_duplicates->IsDuplicated(row);
}

void TFmHotKeyTb::gdvw1SortColumn() {
  // During a load PrepareGrid sorts by itself and rebuilds the marks afterwards, so the signal
  // needs no work here.
  if (m_busy.IsBusy() || !m_duplicates) return;
  m_duplicates->Rebuild();
  gdvw1->viewport()->update();
}

bool TFmHotKeyTb::saveTo(const QString &fileName) {
  QString reason;
  if (SaveHkeyTable(*gdvw1, fileName, &reason)) return true;
  QzMessageBox(SaveErrorText(fileName, reason));
  return false;
}

void TFmHotKeyTb::btnOkClick() {
  StoreCurrentHotkeyTable(m_currentFile);
  // A failed save keeps the dialog open and the registry unchanged, so the learner can retry or
  // cancel.
  if (!saveTo(m_currentFile)) return;
  ApplyTable();
  m_modified = false;
  accept();
}

void TFmHotKeyTb::MuFileSaveClick() {
  if (saveTo(m_currentFile)) m_modified = false;
}

void TFmHotKeyTb::MuFileSaveAsClick() {
  // The name is offered without its extension because SaveAsHotkeyPath appends ".Hkey" again.
  QString name = QFileInfo(m_currentFile).completeBaseName();
  if (!inputQuery()(this, "Input Box", "new Hotkey file name", name)) return;
  QString error;
  const QString path = SaveAsHotkeyPath(name, &error);
  if (path.isEmpty()) {
    QzMessageBox(error);
    return;
  }
  if (QFileInfo::exists(path) &&
      QzMessageBoxEx(cnts_overwrite_Confirm + "\r\n" + path, kMbYes | kMbNo, kDefNo) != kIdYes)
    return;
  if (!saveTo(path)) return;
  // The new path becomes current only after the write succeeded; the list is then refilled so that
  // it contains and selects the new file.
  m_currentFile = path;
  FillFileList();
  m_modified = false;
}

void TFmHotKeyTb::CboxFilesChange(int index) {
  const QString name = CboxFiles->itemText(index);
  if (m_modified) {
    const int answer = QzMessageBoxEx("The file has been modified.  Save it?",
                                      kMbYes | kMbNo | kMbCancel, kDefYes);
    // Cancel and a failed save both keep the old table, so the box, which already shows the new
    // choice, is set back. Answering No goes on and drops the edits.
    if (answer == kIdCancel || (answer == kIdYes && !saveTo(m_currentFile))) {
      selectCurrentTableName();
      return;
    }
  }
  const QString path = UserHotkeyFolder() + name;
  // An empty name would leave just the folder path, which is no table to load.
  if (name.isEmpty() || !QFileInfo(path).isFile()) {
    QzMessageBox("The file does not exist!\r\n" + path);
    selectCurrentTableName();
    return;
  }
  // The guards start only after the questions and checks, so message boxes appear without the busy
  // cursor and the early returns above leave no state behind.
  const BusyGuard busy(m_busy);
  const BusyCursorGuard hourglass;
  m_currentFile = path;
  gdvw1->SetRowCount(0);
  LoadLearnersHotkeyTable(*gdvw1, path);
  PrepareGrid();
  // PrepareGrid has sorted by col_Id already, so the new numbers follow that order: rows 1, 2 and
  // 5 become 1, 2 and 3. Done before the sort, renumbering would fix the file's order instead.
  RenumberRows(*gdvw1);
  // Renumbering recomputed the key values the colouring reads.
  m_duplicates->Rebuild();
}

void ShowHotkeyDialog(THotkeysInfo &registry, IHotkeyHost &host, QWidget *parent) {
  THotkeysInfo backup;
  // The copy is taken before the keys are released, so cancelling can bring back the entries as
  // they were.
  registry.AssignTo(backup);
  registry.ReleaseHotkeys();
  TFmHotKeyTb form(host, parent);
  // The constructor ran without a registry, so loading the table for display couldn't touch it.
  form.SetRegistry(&registry);
  form.ShowUserColumns();
  // The controls are hidden but stay in use: ShowSelectedRow fills them and ApplyEditsToRow writes
  // their values back to the row.
  for (QWidget *w :
       {static_cast<QWidget *>(form.cbox_apparea), static_cast<QWidget *>(form.lbl_apparea),
        static_cast<QWidget *>(form.ed_description), static_cast<QWidget *>(form.lbl_description)})
    w->hide();
  // On acceptance btnOkClick has already loaded and registered the new keys, so the backup is
  // simply dropped.
  if (form.exec() == QDialog::Accepted) return;
  // Cancelling restores the registry only; tables saved from the menu in the meantime stay as
  // written.
  backup.AssignTo(registry);
  registry.ReregisterHotkeys();
}

#include "moc_TFmHotKeyTb.cpp"
