/*
 * Drives a batch conversion of subtitle files from a two-page window: one page sets folders, file
 * types and the overwrite mode, the other lists the files found. Search fills m_batch and copies
 * its rows into the grid, and Run reads the ticks back, lets the batch convert and redraws each
 * row as it is reported. Grid row i stands for batch row i throughout, so both must change
 * together. m_running marks a conversion in progress, during which events are still handled and
 * closing the window turns into a cancel. Settings are loaded on construction and stored on
 * closing.
 */
#include "tools/convert/TFmtool_batch_base.h"

#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "tools/codepage/ISubtitleToolHost.h"
#include "tools/codepage/TSavedCaption.h"
#include "tools/codepage/ToolControlNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString defaultBatchFolder() { return QDir::homePath() + u'/'; }

// Trims blanks and adds a slash only when it is missing: " /a/b " becomes "/a/b/", while "/a/b/"
// stays as it is. An empty field becomes "/".
QString withTrailingSlash(const QString &folder) {
  const QString trimmed = folder.trimmed();
  return trimmed.endsWith(u'/') ? trimmed : trimmed + u'/';
}

}  // namespace

// Both pages are built before connectControls and loadSettings, which use their widgets. The
// section serves as object name, settings section and key for the summary text, so changing it
// loses touch with stored settings and translations.
TFmtool_batch_base::TFmtool_batch_base(ISubtitleToolHost &host,
                                       std::unique_ptr<TSubtitleBatch> batch,
                                       const QString &section, const QString &caption,
                                       QWidget *parent)
    : QDialog(parent),
      m_host(host),
      m_batch(std::move(batch)),
      m_section(section),
      m_caption(new TSavedCaption(*this)) {
  setObjectName(section);
  setWindowTitle(caption);
  PageControl = new QTabWidget(this);
  buildSearchPage();
  buildConvertPage();
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  NameControls({{PageControl, "PageControl"}});
  resize(760, 460);
  connectControls();
  loadSettings();
  btnCancel->hide();
  // Starts hidden to agree with btnMore, which starts unchecked and shows or hides the group when
  // toggled.
  RgpOverWriteMode->hide();
  PageControl->setCurrentWidget(tabSearch);
}

TFmtool_batch_base::~TFmtool_batch_base() = default;

void TFmtool_batch_base::buildSearchPage() {
  tabSearch = new QWidget(PageControl);
  PageControl->addTab(tabSearch, QStringLiteral(" 搜尋路徑 "));
  LbPathSrc = new QLabel(QStringLiteral("來源資料夾"), tabSearch);
  edpathSrc = new QLineEdit(tabSearch);
  btnPathDlgSrc = new QPushButton(QStringLiteral("..."), tabSearch);
  LbPathDst = new QLabel(QStringLiteral("結果資料夾"), tabSearch);
  edPathDst = new QLineEdit(tabSearch);
  btnPathDlgDst = new QPushButton(QStringLiteral("..."), tabSearch);
  ckbShSubDir = new QCheckBox(QStringLiteral("  包含子資料夾  "), tabSearch);
  GboxTypes = new QGroupBox(QStringLiteral("檔案類型"), tabSearch);
  ckbxTypes_Lrc = new QCheckBox(QStringLiteral("Lrc"), GboxTypes);
  ckbxTypes_Smi = new QCheckBox(QStringLiteral("Smi, Smil"), GboxTypes);
  btnMore = new QPushButton(QStringLiteral(">>"), tabSearch);
  // Without this the button would not change state on a click, and the toggled signal that reveals
  // the overwrite modes would not come.
  btnMore->setCheckable(true);
  // Radio buttons with the same parent exclude one another, so checking one mode clears the other
  // two.
  RgpOverWriteMode = new QGroupBox(QStringLiteral("目的檔已存在時"), tabSearch);
  rdoOverwrite = new QRadioButton(QStringLiteral("覆寫"), RgpOverWriteMode);
  rdoSkip = new QRadioButton(QStringLiteral("略過"), RgpOverWriteMode);
  rdoNewName = new QRadioButton(QStringLiteral("產生新檔"), RgpOverWriteMode);
  ChkB_ini_ensure = new QCheckBox(tabSearch);
  // Stays out of sight and out of the layout, yet its state is still read from and written to the
  // settings.
  ChkB_ini_ensure->hide();
  btnStartSh = new QPushButton(QStringLiteral("開始搜尋"), tabSearch);
  NameControls({{tabSearch, "tabSearch"},
                {LbPathSrc, "LbPathSrc"},
                {edpathSrc, "edpathSrc"},
                {btnPathDlgSrc, "btnPathDlgSrc"},
                {LbPathDst, "LbPathDst"},
                {edPathDst, "edPathDst"},
                {btnPathDlgDst, "btnPathDlgDst"},
                {ckbShSubDir, "ckbShSubDir"},
                {GboxTypes, "GboxTypes"},
                {ckbxTypes_Lrc, "ckbxTypes_Lrc"},
                {ckbxTypes_Smi, "ckbxTypes_Smi"},
                {btnMore, "btnMore"},
                {RgpOverWriteMode, "RgpOverWriteMode"},
                {rdoOverwrite, "rdoOverwrite"},
                {rdoSkip, "rdoSkip"},
                {rdoNewName, "rdoNewName"},
                {ChkB_ini_ensure, "__ChkB_ini_ensure"},
                {btnStartSh, "btnStartSh"}});
  auto *types = new QHBoxLayout(GboxTypes);
  types->addWidget(ckbxTypes_Lrc);
  types->addWidget(ckbxTypes_Smi);
  auto *modes = new QVBoxLayout(RgpOverWriteMode);
  for (QRadioButton *mode : {rdoOverwrite, rdoSkip, rdoNewName}) modes->addWidget(mode);
  auto *grid = new QGridLayout(tabSearch);
  grid->addWidget(LbPathSrc, 0, 0);
  grid->addWidget(edpathSrc, 0, 1);
  grid->addWidget(btnPathDlgSrc, 0, 2);
  grid->addWidget(LbPathDst, 1, 0);
  grid->addWidget(edPathDst, 1, 1);
  grid->addWidget(btnPathDlgDst, 1, 2);
  grid->addWidget(ckbShSubDir, 2, 1);
  grid->addWidget(GboxTypes, 3, 1);
  grid->addWidget(btnMore, 3, 2, Qt::AlignTop);
  grid->addWidget(RgpOverWriteMode, 4, 1);
  grid->addWidget(btnStartSh, 5, 1, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  // An empty row takes the spare height, so the controls stay at the top whether or not the
  // overwrite group is visible.
  grid->setRowStretch(6, 1);
}

void TFmtool_batch_base::buildConvertPage() {
  tabConvert = new QWidget(PageControl);
  PageControl->addTab(tabConvert, QStringLiteral("轉換"));
  btnRun = new QPushButton(QStringLiteral("開始執行"), tabConvert);
  btnCancel = new QPushButton(QStringLiteral("取消"), tabConvert);
  btnGdSelAll = new QPushButton(QStringLiteral("全選"), tabConvert);
  btnGdSelAll_No = new QPushButton(QStringLiteral("全不選"), tabConvert);
  gd1 = new QTableWidget(0, kColumns, tabConvert);
  // The labels follow the order of the column constants used in fillGrid; a moved column needs
  // both changed, and kColumns has to match their number.
  gd1->setHorizontalHeaderLabels({QStringLiteral("執行"), QStringLiteral("檔名"),
                                  QStringLiteral("路徑"), QStringLiteral("結果"),
                                  QStringLiteral("目的檔名"), QStringLiteral("目的路徑")});
  gd1->horizontalHeader()->setStretchLastSection(true);
  gd1->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Stops text editing in the cells; the check boxes of the first column can still be ticked.
  gd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  NameControls({{tabConvert, "tabConvert"},
                {btnRun, "btnRun"},
                {btnCancel, "btnCancel"},
                {btnGdSelAll, "btnGdSelAll"},
                {btnGdSelAll_No, "btnGdSelAll_No"},
                {gd1, "gd1"}});
  auto *buttons = new QHBoxLayout;
  for (QPushButton *b : {btnRun, btnCancel, btnGdSelAll, btnGdSelAll_No}) buttons->addWidget(b);
  buttons->addStretch();
  auto *page = new QVBoxLayout(tabConvert);
  page->addLayout(buttons);
  page->addWidget(gd1, 1);
}

void TFmtool_batch_base::connectControls() {
  connect(btnPathDlgSrc, &QPushButton::clicked, this, [this] { BrowseFolder(edpathSrc); });
  connect(btnPathDlgDst, &QPushButton::clicked, this, [this] { BrowseFolder(edPathDst); });
  connect(btnStartSh, &QPushButton::clicked, this, &TFmtool_batch_base::Search);
  connect(btnMore, &QPushButton::toggled, RgpOverWriteMode, &QWidget::setVisible);
  connect(btnRun, &QPushButton::clicked, this, &TFmtool_batch_base::Run);
  connect(btnCancel, &QPushButton::clicked, this, &TFmtool_batch_base::Cancel);
  connect(btnGdSelAll, &QPushButton::clicked, this, [this] { SelectAll(true); });
  connect(btnGdSelAll_No, &QPushButton::clicked, this, [this] { SelectAll(false); });
}

// Settings.

void TFmtool_batch_base::loadSettings() {
  // The defaults go in first, so they remain when there is no settings file or it can't be opened.
  // The folder texts then serve as fallbacks for missing keys.
  edpathSrc->setText(defaultBatchFolder());
  edPathDst->setText(defaultBatchFolder());
  ckbShSubDir->setChecked(true);
  ckbxTypes_Lrc->setChecked(true);
  ckbxTypes_Smi->setChecked(true);
  rdoSkip->setChecked(true);
  if (SetsUniIniFile.isEmpty()) return;
  try {
    TUnicIniFile ini(SetsUniIniFile);
    edpathSrc->setText(ini.ReadString(m_section, "EdpathSrc_text", edpathSrc->text()));
    edPathDst->setText(ini.ReadString(m_section, "EdpathDst_text", edPathDst->text()));
    ckbShSubDir->setChecked(ini.ReadBool(m_section, "ckbShSubDir.Checked", true));
    ckbxTypes_Lrc->setChecked(ini.ReadBool(m_section, "ckbxTypes_Lrc.Checked", true));
    ckbxTypes_Smi->setChecked(ini.ReadBool(m_section, "ckbxTypes_Smi.Checked", true));
    ChkB_ini_ensure->setChecked(ini.ReadBool(m_section, "__ChkB_ini_ensure.Checked", false));
    // 0 selects overwrite, 2 a new name and other values skip, so a stray 7 also means skip.
    // saveSettings stores the result of OverwriteMode(), so the TSubtitleBatch constants have to
    // agree with these numbers.
    const int mode = ini.ReadInteger(m_section, "RgpOverWriteMode.ItemIndex", 1);
    (mode == 0 ? rdoOverwrite : mode == 2 ? rdoNewName : rdoSkip)->setChecked(true);
  } catch (const EIniFileException &) {
    // Unreadable settings leave the defaults.
  }
}

void TFmtool_batch_base::saveSettings() {
  if (SetsUniIniFile.isEmpty()) return;
  try {
    TUnicIniFile ini(SetsUniIniFile);
    ini.WriteString(m_section, "EdpathSrc_text", edpathSrc->text());
    ini.WriteString(m_section, "EdpathDst_text", edPathDst->text());
    ini.WriteBool(m_section, "ckbShSubDir.Checked", ckbShSubDir->isChecked());
    ini.WriteBool(m_section, "ckbxTypes_Lrc.Checked", ckbxTypes_Lrc->isChecked());
    ini.WriteBool(m_section, "ckbxTypes_Smi.Checked", ckbxTypes_Smi->isChecked());
    ini.WriteBool(m_section, "__ChkB_ini_ensure.Checked", ChkB_ini_ensure->isChecked());
    ini.WriteInteger(m_section, "RgpOverWriteMode.ItemIndex", OverwriteMode());
    ini.UpdateFile();
  } catch (const EIniFileException &) {
    // Settings that cannot be kept cost nothing but themselves.
  }
}

// Accepting, rejecting and closing a QDialog all pass through done, so this one override covers
// Escape and the title bar's close button as well. While a run is on, returning without the base
// call keeps the window and its rows alive for the code still working on them.
void TFmtool_batch_base::done(int result) {
  if (m_running) {
    Cancel();  // the run ends after its current row; the window stays until then
    return;
  }
  saveSettings();
  QDialog::done(result);
}

// Skip is also the answer when no button is checked, so files already there are not overwritten by
// default.
int TFmtool_batch_base::OverwriteMode() const {
  if (rdoOverwrite->isChecked()) return TSubtitleBatch::kOverwrite;
  if (rdoNewName->isChecked()) return TSubtitleBatch::kNewName;
  return TSubtitleBatch::kSkip;
}

// Folders.

void TFmtool_batch_base::NormalizeFolders() {
  for (QLineEdit *edit : {edpathSrc, edPathDst}) edit->setText(withTrailingSlash(edit->text()));
}

// The first pass gives the dialog a start folder ending in "/", as AskFolder expects; the second
// does the same for the folder chosen. Cancelling keeps the edit's path.
void TFmtool_batch_base::BrowseFolder(QLineEdit *edit) {
  NormalizeFolders();
  const QString chosen = m_host.AskFolder(edit->text());
  if (chosen.isEmpty()) return;
  edit->setText(chosen);
  NormalizeFolders();
}

// Search and run.

void TFmtool_batch_base::Search() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Has to come before the batch reads the edits, so that it gets both folders with their closing
  // slash.
  NormalizeFolders();
  m_batch->Search(edpathSrc->text(), edPathDst->text(), ckbShSubDir->isChecked(), SearchTypes());
  // An existing folder without matching files is no error and just gives an empty grid; the
  // message is for a source that is not a folder.
  if (m_batch->Rows().isEmpty() && !QFileInfo(edpathSrc->text()).isDir())
    QzMessageBox(QStringLiteral("Can't read the folder %1").arg(edpathSrc->text()));
  fillGrid();
  // fillGrid leaves the last file's path in the title, so the caption is put back after it.
  m_caption->Restore();
  PageControl->setCurrentWidget(tabConvert);
  if (gd1->rowCount() > 0) gd1->selectRow(0);
  QApplication::restoreOverrideCursor();
}

// Rebuilds the grid from the batch. A row's items are created before showRow is called for it,
// because showRow writes into existing items and would meet a null pointer otherwise.
void TFmtool_batch_base::fillGrid() {
  const QList<TSubtitleBatch::TRow> &rows = m_batch->Rows();
  gd1->setRowCount(int(rows.size()));
  for (int i = 0; i < rows.size(); ++i) {
    setWindowTitle(rows[i].source);
    auto *check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    gd1->setItem(i, FdCkTrans, check);
    gd1->setItem(i, fdFname, new QTableWidgetItem(FileNameOf(rows[i].source)));
    gd1->setItem(i, FdPath, new QTableWidgetItem(FolderOf(rows[i].source)));
    gd1->setItem(i, fdResult, new QTableWidgetItem);
    gd1->setItem(i, FdFnameDst, new QTableWidgetItem);
    gd1->setItem(i, FdPathDst, new QTableWidgetItem(rows[i].destinationFolder));
    showRow(i);
  }
  gd1->resizeColumnsToContents();
}

// Redraws the three cells that can change after a search: tick, result and destination name. The
// batch is the source, so a tick made in the grid but not yet read back is overwritten.
void TFmtool_batch_base::showRow(int row) {
  const TSubtitleBatch::TRow &data = m_batch->Rows()[row];
  gd1->item(row, FdCkTrans)->setCheckState(data.checked ? Qt::Checked : Qt::Unchecked);
  gd1->item(row, fdResult)->setText(data.result);
  gd1->item(row, FdFnameDst)->setText(data.destinationName);
}

// Clicks on the check boxes change only the grid; this copies them into the batch rows. The double
// bound keeps the index valid in both lists should their lengths differ.
void TFmtool_batch_base::readChecks() {
  QList<TSubtitleBatch::TRow> &rows = m_batch->Rows();
  for (int i = 0; i < gd1->rowCount() && i < rows.size(); ++i)
    rows[i].checked = gd1->item(i, FdCkTrans)->checkState() == Qt::Checked;
}

// Sets the batch rows first and then redraws, since showRow takes the tick from the batch.
void TFmtool_batch_base::SelectAll(bool checked) {
  for (TSubtitleBatch::TRow &row : m_batch->Rows()) row.checked = checked;
  for (int i = 0; i < gd1->rowCount(); ++i) showRow(i);
}

// Calls must come in pairs, on and then off, because override cursors are stacked and each one set
// needs its own restore.
void TFmtool_batch_base::setRunning(bool on) {
  m_running = on;
  // A search meanwhile would replace the rows under the run.
  for (QPushButton *button : {btnRun, btnGdSelAll, btnGdSelAll_No, btnStartSh})
    button->setEnabled(!on);
  btnCancel->setVisible(on);
  if (on)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TFmtool_batch_base::Run() {
  // Without search results there is nothing to convert, so the user is taken to the search page.
  if (m_batch->Rows().isEmpty()) {
    PageControl->setCurrentWidget(tabSearch);
    return;
  }
  // Must come before the first showRow, which would otherwise put back the old ticks and lose the
  // user's choice.
  readChecks();
  setRunning(true);
  // Blanks the results of an earlier run in the grid, so a filled cell during this run belongs to
  // a row already reported.
  for (int i = 0; i < gd1->rowCount(); ++i) gd1->item(i, fdResult)->setText({});
  // Each finished row shows at once, and the learner can cancel between rows.
  m_batch->Run(edPathDst->text().trimmed(), OverwriteMode(), [this](int row) {
    showRow(row);
    gd1->selectRow(row);
    // Lets the window repaint and Cancel be clicked in the middle of the loop. Other clicks are
    // handled here too, which is why setRunning disables the buttons that would change the rows or
    // start a second run.
    QCoreApplication::processEvents();
  });
  // Brings rows the run did not report, whose result cells were blanked above, back in line with
  // the batch.
  for (int i = 0; i < gd1->rowCount(); ++i) showRow(i);
  gd1->resizeColumnsToContents();
  // Ends the running state before the message box opens, so the wait cursor is gone and the window
  // can be closed normally afterwards.
  setRunning(false);
  QzMessageBox(Summary());
}

// The end of a run, as the exports end theirs: what was written, skipped and failed.
QString TFmtool_batch_base::Summary() const {
  const TSubtitleBatch::TTally tally = m_batch->Count();
  // The temporary Latin-1 array lives until the whole expression ends, so the pointer stays valid
  // during the call; storing constData() in a variable first would leave it dangling.
  QString text = UiText(m_section.toLatin1().constData(), "Text_Summary",
                        QStringLiteral("Files written: %1, skipped (already there): %2, "
                                       "failed: %3."))
                     .arg(tally.written)
                     .arg(tally.skipped)
                     .arg(tally.failed.size());
  // Failed entries follow after a blank line, one to a line. With 3 written, 1 skipped and 2
  // failed, the built-in text reads "Files written: 3, skipped (already there): 1, failed: 2."
  // with two lines below it.
  if (!tally.failed.isEmpty()) text += QStringLiteral("\n\n") + tally.failed.join(u'\n');
  return text;
}
