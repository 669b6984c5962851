/*
 * Searches a folder for media files, lists them in a grid and has the borrowed generator make
 * their waveforms one after another. m_batch holds the rows and the grid is refilled from it, so
 * ticks made in the grid must be read back before a run. A run goes from btnRunClick to
 * processNext, which handles one file and starts a zero-length timer; its handler either begins a
 * rest or calls processNext for the next file. m_row, m_cancelled, m_resting and m_running carry
 * the run between these event-loop turns, and finish() ends it.
 */
#include "export/generator/TFmQZDxSrt_Center_Batch.h"
#include "export/generator/GeneratorStatusBar.h"

#include "export/generator/IGeneratorHost.h"
#include "export/generator/TFmQZDxSrt_Center.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both the settings section of this window and the section its texts are looked up under; changing
// it would orphan the stored settings.
const char *const kBatchSection = "FmQZDxSrt_Center_Batch";

// Negative spans count as zero, and hours aren't wrapped at 24. For example 3725000 ms is 3725 s:
// 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, giving "01:02:05".
QString hhmmss(qint64 ms) {
  const qint64 s = std::max<qint64>(ms, 0) / 1000;
  return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
}

// Makes a child widget or timer and gives it its object name in one step. A text is applied only
// when T has setText; for a type without it, such as QGroupBox, the argument is silently dropped,
// so the title has to be set separately.
template <class T>
T *batchNamed(QWidget *parent, const char *name, const QString &text = {}) {
  auto *widget = new T(parent);
  widget->setObjectName(QLatin1String(name));
  if constexpr (requires { widget->setText(text); }) {
    if (!text.isEmpty()) widget->setText(text);
  }
  return widget;
}

const char *const kBatchCaption = "wave Form Generator ( multi files )  波形產生器 (多檔一次處理)";

}  // namespace

// Both pages must be built before storePlacement(false), which writes into their controls, and the
// language is applied last so that the complete widget tree is handed over.
TFmQZDxSrt_Center_Batch::TFmQZDxSrt_Center_Batch(TFmQZDxSrt_Center &generator, IGeneratorHost &host,
                                                 QWidget *parent)
    : QDialog(parent), m_generator(generator), m_host(host) {
  setObjectName("FmQZDxSrt_Center_Batch");
  setWindowTitle(QString::fromUtf8(kBatchCaption));
  setModal(true);
  pageCntr = batchNamed<QTabWidget>(this, "pageCntr");
  buildPathPage();
  buildRunPage();
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(pageCntr);
  tmrRunNext = batchNamed<QTimer>(this, "tmrRunNext");
  // No pause of its own between files: the next one starts once the window's events ran.
  tmrRunNext->setInterval(0);
  tmrRunNext->setSingleShot(true);
  tmrRest = batchNamed<QTimer>(this, "tmrRest");
  // No interval is set here: tmrRunNextTimer passes the length of the rest when it starts this
  // timer.
  tmrRest->setSingleShot(true);
  tmrRefresh = batchNamed<QTimer>(this, "tmrRefresh");
  tmrRefresh->setInterval(1000);
  connect(tmrRunNext, &QTimer::timeout, this, &TFmQZDxSrt_Center_Batch::tmrRunNextTimer);
  connect(tmrRest, &QTimer::timeout, this, &TFmQZDxSrt_Center_Batch::tmrRestTimer);
  connect(tmrRefresh, &QTimer::timeout, this, &TFmQZDxSrt_Center_Batch::tmrRefreshTimer);
  storePlacement(false);
  m_host.ApplyLanguage(this);
  resize(640, 420);
}

TFmQZDxSrt_Center_Batch::~TFmQZDxSrt_Center_Batch() = default;

void TFmQZDxSrt_Center_Batch::buildPathPage() {
  tabShPath = batchNamed<QWidget>(pageCntr, "tabShPath");
  pageCntr->addTab(tabShPath, QStringLiteral("路徑"));
  // The home folder is the fallback; storePlacement(false) later replaces it with the stored path
  // if there is one.
  edPath = batchNamed<QLineEdit>(tabShPath, "edPath", QDir::homePath() + '/');
  btnPath = batchNamed<QPushButton>(tabShPath, "btnPath", QStringLiteral("..."));
  btnStartSh = batchNamed<QPushButton>(tabShPath, "btnStartSh", QStringLiteral("開始搜尋"));
  ckbShSubDir = batchNamed<QCheckBox>(tabShPath, "ckbShSubDir", QStringLiteral("  包含子資料夾  "));
  ckbShSubDir->setChecked(true);
  auto *path = new QHBoxLayout;
  path->addWidget(edPath, 1);
  path->addWidget(btnPath);
  auto *page = new QVBoxLayout(tabShPath);
  page->addLayout(path);
  page->addWidget(ckbShSubDir);
  page->addWidget(btnStartSh, 0, Qt::AlignLeft);
  page->addStretch();
  connect(btnStartSh, &QPushButton::clicked, this, &TFmQZDxSrt_Center_Batch::btnStartShClick);
  connect(edPath, &QLineEdit::returnPressed, this, &TFmQZDxSrt_Center_Batch::btnStartShClick);
  connect(btnPath, &QPushButton::clicked, this, &TFmQZDxSrt_Center_Batch::btnPathClick);
}

void TFmQZDxSrt_Center_Batch::buildRunPage() {
  tabGenWForm = batchNamed<QWidget>(pageCntr, "tabGenWForm");
  pageCntr->addTab(tabGenWForm, QStringLiteral("執行"));
  btnRun = batchNamed<QPushButton>(tabGenWForm, "btnRun", QStringLiteral("開始執行"));
  btnCancel = batchNamed<QPushButton>(tabGenWForm, "btnCancel", QStringLiteral("取消"));
  btnGdSelAll = batchNamed<QPushButton>(tabGenWForm, "btnGdSelAll", QStringLiteral("全選"));
  btnGdSelAll_No = batchNamed<QPushButton>(tabGenWForm, "btnGdSelAll_No", QStringLiteral("全不選"));
  btnMore = batchNamed<QPushButton>(tabGenWForm, "btnMore", QStringLiteral(">>"));
  btnMore->setCheckable(true);
  gd1 = batchNamed<QTableWidget>(tabGenWForm, "gd1");
  gd1->setColumnCount(4);
  // The column order is relied on elsewhere: fillGrid fills 0 to 3 in this order and readChecks
  // takes the tick from column 0.
  gd1->setHorizontalHeaderLabels({QStringLiteral("執行"), QStringLiteral("檔名"),
                                  QStringLiteral("路徑"), QStringLiteral("結果")});
  gd1->horizontalHeader()->setStretchLastSection(true);
  gd1->setSelectionBehavior(QAbstractItemView::SelectRows);
  // This stops text editing only; the ticks in column 0 still work because their items are flagged
  // as user-checkable.
  gd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  pnlAdv = batchNamed<QGroupBox>(tabGenWForm, "pnlAdv");
  spinTSect = batchNamed<QSpinBox>(pnlAdv, "spinTSect");
  // Both spin boxes count minutes. The values set here are also the defaults that
  // storePlacement(false) falls back on.
  spinTSect->setRange(0, 100);
  spinTSect->setValue(10);
  spinTRest = batchNamed<QSpinBox>(pnlAdv, "spinTRest");
  spinTRest->setRange(0, 100);
  spinTRest->setValue(1);
  RgpWformOverWrite = batchNamed<QGroupBox>(pnlAdv, "RgpWformOverWrite");
  RgpWformOverWrite->setTitle(QStringLiteral("波形檔已存在時"));
  // The three radio buttons exclude one another because they share this parent; a further mode's
  // button needs the same parent, and a branch in Mode() and in storePlacement.
  rbOverwrite = batchNamed<QRadioButton>(RgpWformOverWrite, "rbOverwrite", QStringLiteral("覆寫"));
  rbSkip = batchNamed<QRadioButton>(RgpWformOverWrite, "rbSkip", QStringLiteral("略過"));
  rbNewFile = batchNamed<QRadioButton>(RgpWformOverWrite, "rbNewFile", QStringLiteral("產生新檔"));
  rbSkip->setChecked(true);
  auto *modes = new QVBoxLayout(RgpWformOverWrite);
  for (QRadioButton *button : {rbOverwrite, rbSkip, rbNewFile}) modes->addWidget(button);
  auto *adv = new QGridLayout(pnlAdv);
  auto *lbSect = batchNamed<QLabel>(pnlAdv, "lbTSect", QStringLiteral("工作 (分鐘)"));
  auto *lbRest = batchNamed<QLabel>(pnlAdv, "lbTRest", QStringLiteral("休息 (分鐘)"));
  adv->addWidget(lbSect, 0, 0);
  adv->addWidget(spinTSect, 0, 1);
  adv->addWidget(lbRest, 1, 0);
  adv->addWidget(spinTRest, 1, 1);
  adv->addWidget(RgpWformOverWrite, 0, 2, 2, 1);
  pnlAdv->hide();
  auto *buttons = new QHBoxLayout;
  for (QPushButton *b : {btnRun, btnCancel, btnGdSelAll, btnGdSelAll_No}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(btnMore);
  auto *page = new QVBoxLayout(tabGenWForm);
  page->addLayout(buttons);
  page->addWidget(pnlAdv);
  page->addWidget(gd1, 1);
  connect(btnRun, &QPushButton::clicked, this, &TFmQZDxSrt_Center_Batch::btnRunClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFmQZDxSrt_Center_Batch::btnCancelClick);
  connect(btnGdSelAll, &QPushButton::clicked, this, [this] {
    m_batch.CheckAll(true);
    fillGrid();
  });
  connect(btnGdSelAll_No, &QPushButton::clicked, this, [this] {
    m_batch.CheckAll(false);
    fillGrid();
  });
  connect(btnMore, &QPushButton::toggled, pnlAdv, &QWidget::setVisible);
}

// Chooses the starting folder, then blocks in exec() until the window closes. When the current
// directory is the program's own folder and a media file is open, that file's folder replaces even
// a stored path; otherwise only an empty box is filled.
void TFmQZDxSrt_Center_Batch::ShowBatch() {
  const QString current = QDir::currentPath() + '/';
  const QString media = CurrentMediaFile();
  if (edPath->text().isEmpty()) edPath->setText(current);
  if (QDir(current) == QDir(ProgramDir) && !media.isEmpty())
    edPath->setText(QFileInfo(media).absolutePath() + '/');
  exec();
}

void TFmQZDxSrt_Center_Batch::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The window lives on: it opens with its own caption, not the last run's.
  setWindowTitle(
      UiText("FmQZDxSrt_Center_Batch", "Form_Caption", QString::fromUtf8(kBatchCaption)));
  // The generator's bars show the progress here while the batch runs.
  QWidget *panel = m_generator.ProgressPanel();
  // Remembered before addWidget, which reparents the panel to this window; afterwards the original
  // owner could no longer be asked for. hideEvent returns both bars to this one widget's layout.
  m_borrowedFrom = panel->parentWidget();
  layout()->addWidget(panel);
  layout()->addWidget(m_generator.StatusBar());
}

// However the window goes (closed, Escape), the run stops and the generator
// gets its bars back.
void TFmQZDxSrt_Center_Batch::hideEvent(QHideEvent *event) {
  // Cancelling comes before the bars are handed back. During a rest or between files this ends the
  // run at once, summary included; during a file, processNext ends it when the generator returns.
  if (m_running) btnCancelClick();
  storePlacement(true);
  if (m_borrowedFrom && m_borrowedFrom->layout()) {
    m_borrowedFrom->layout()->addWidget(m_generator.ProgressPanel());
    m_borrowedFrom->layout()->addWidget(m_generator.StatusBar());
    m_borrowedFrom = nullptr;
  }
  QDialog::hideEvent(event);
}

// One routine for both directions, so that keys stay paired: true writes the controls to the
// settings file, false loads them. Each control's present value serves as the default for a
// missing key, except the mode, which falls back to skip, and the subfolder tick, which falls back
// to on.
void TFmQZDxSrt_Center_Batch::storePlacement(bool save) {
  try {
    TIniFile ini(SetsIniFile);
    if (save) {
      ini.WriteInteger(kBatchSection, "RgpWformOverWrite", int(Mode()));
      ini.WriteInteger(kBatchSection, "spinTRest", spinTRest->value());
      ini.WriteInteger(kBatchSection, "spinTSect", spinTSect->value());
      ini.WriteString(kBatchSection, "edPath", edPath->text());
      ini.WriteBool(kBatchSection, "ckbShSubDir", ckbShSubDir->isChecked());
      ini.UpdateFile();
      return;
    }
    // The number read is what int(Mode()) wrote, so 0 and 2 below must stay equal to kOverwrite
    // and kNewFile. Any other number, such as a damaged 7, selects skip.
    const int mode = ini.ReadInteger(kBatchSection, "RgpWformOverWrite", TWaveformBatch::kSkip);
    (mode == 0 ? rbOverwrite : mode == 2 ? rbNewFile : rbSkip)->setChecked(true);
    // QSpinBox clamps to its range, so a stored 500 becomes 100.
    spinTRest->setValue(ini.ReadInteger(kBatchSection, "spinTRest", spinTRest->value()));
    spinTSect->setValue(ini.ReadInteger(kBatchSection, "spinTSect", spinTSect->value()));
    edPath->setText(ini.ReadString(kBatchSection, "edPath", edPath->text()));
    ckbShSubDir->setChecked(ini.ReadBool(kBatchSection, "ckbShSubDir", true));
  } catch (const std::exception &) {
    // The settings file can't be read or written: the controls keep their values.
  }
}

// Read afresh at each use, so a radio button changed during a run affects the files still to come
// and the final count.
TWaveformBatch::Mode TFmQZDxSrt_Center_Batch::Mode() const {
  if (rbOverwrite->isChecked()) return TWaveformBatch::kOverwrite;
  if (rbNewFile->isChecked()) return TWaveformBatch::kNewFile;
  return TWaveformBatch::kSkip;
}

// Normalises the path to end in a slash, searches it and moves to the run page. The window title
// shows the file names the search reports. An existing folder without matches gives an empty grid
// and no message; the message is for a path that isn't a folder.
void TFmQZDxSrt_Center_Batch::btnStartShClick() {
  QString path = edPath->text().trimmed();
  if (!path.endsWith('/')) path += '/';
  edPath->setText(path);
  m_batch.Search(path, ckbShSubDir->isChecked(), m_host.MediaExtensions(),
                 [this](const QString &file) { setWindowTitle(file); });
  if (m_batch.Rows.isEmpty() && !QFileInfo(path).isDir())
    QzMessageBox(QStringLiteral("Can't read the folder %1").arg(path));
  fillGrid();
  pageCntr->setCurrentWidget(tabGenWForm);
  if (gd1->rowCount() > 0) gd1->selectRow(0);
}

// Rebuilds the whole grid, keeping grid row i equal to Rows[i]. Ticks are overwritten from Rows,
// so those not yet taken by readChecks are lost. setItem takes ownership of the new item and
// deletes the one it replaces.
void TFmQZDxSrt_Center_Batch::fillGrid() {
  gd1->setRowCount(int(m_batch.Rows.size()));
  for (int i = 0; i < m_batch.Rows.size(); ++i) {
    const TWaveformBatch::Row &row = m_batch.Rows[i];
    auto *check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    check->setCheckState(row.Checked ? Qt::Checked : Qt::Unchecked);
    gd1->setItem(i, 0, check);
    gd1->setItem(i, 1, new QTableWidgetItem(row.File));
    gd1->setItem(i, 2, new QTableWidgetItem(row.Folder));
    gd1->setItem(i, 3, new QTableWidgetItem(row.Result));
  }
  gd1->resizeColumnsToContents();
}

void TFmQZDxSrt_Center_Batch::readChecks() {
  for (int i = 0; i < gd1->rowCount() && i < m_batch.Rows.size(); ++i)
    m_batch.Rows[i].Checked = gd1->item(i, 0)->checkState() == Qt::Checked;
}

void TFmQZDxSrt_Center_Batch::setButtons(bool running) {
  for (QPushButton *b : {btnRun, btnGdSelAll, btnGdSelAll_No, btnStartSh}) b->setEnabled(!running);
  btnCancel->setVisible(true);
}

// Starts a run from the first row, or returns to the path page when nothing was found. The ticks
// are copied before processNext asks for a row, and the flags are cleared because a previous run
// may have left m_cancelled set.
void TFmQZDxSrt_Center_Batch::btnRunClick() {
  if (m_batch.Rows.isEmpty()) {
    pageCntr->setCurrentWidget(tabShPath);
    return;
  }
  readChecks();
  setButtons(true);
  m_running = true;
  m_cancelled = false;
  m_resting = false;
  m_row = 0;
  m_startMs = m_sessionMs = GeneratorNowMs();
  tmrRefresh->start();
  processNext();
}

// Handles one file. NextRow searches from m_row on, and a negative result means no row is left; a
// cancel is folded into the same value so both end in finish().
void TFmQZDxSrt_Center_Batch::processNext() {
  m_row = m_cancelled ? -1 : m_batch.NextRow(m_row, Mode());
  if (m_row < 0) {
    finish();
    return;
  }
  gd1->selectRow(m_row);
  const TWaveformBatch::Row &row = m_batch.Rows[m_row];
  // The row is shown counting from one: m_row 4 of 20 rows gives "5\20" before the path.
  setWindowTitle(
      QStringLiteral("%1\\%2 ;   %3").arg(m_row + 1).arg(m_batch.Rows.size()).arg(row.Path()));
  const int result =
      m_generator.GenerateWaveForm(row.Path(), {}, false, m_batch.Replaces(m_row, Mode()), 0, 0);
  m_batch.SetResult(m_row, result, m_generator.LastError());
  fillGrid();
  // Only a cancel ends the batch here. A failed file (result 0) is recorded with its reason and
  // the next one follows. m_cancelled is tested too, since a cancel may arrive just as a file
  // completes.
  if (m_cancelled || result == 2) {
    finish();
    return;
  }
  ++m_row;
  // Going through the event loop instead of calling processNext directly lets clicks and repaints
  // in between files, and keeps the call stack from growing with the number of files.
  tmrRunNext->start();
}

void TFmQZDxSrt_Center_Batch::tmrRunNextTimer() {
  if (m_cancelled) return finish();
  // The rest is considered only here, between files, so it doesn't interrupt one: a file that
  // outlasts the work period is completed first.
  if (RestDue(GeneratorNowMs() - m_sessionMs, spinTSect->value())) {
    m_resting = true;
    m_restStartMs = GeneratorNowMs();
    setWindowTitle(UiText(kBatchSection, "Text_Resting", QStringLiteral(" rest %1 mins ......"))
                       .arg(spinTRest->value()));
    // Minutes to milliseconds; the largest setting, 100, gives 6000000, well within int. With 0
    // the timer fires on the next turn of the event loop.
    tmrRest->start(spinTRest->value() * 60000);
    return;
  }
  processNext();
}

void TFmQZDxSrt_Center_Batch::tmrRestTimer() {
  m_resting = false;
  // The work period is counted anew from the end of the rest, while m_startMs stays, so the total
  // time includes rests. m_row already points past the last file handled.
  m_sessionMs = GeneratorNowMs();
  setWindowTitle(UiText(kBatchSection, "Text_RunAgain", QStringLiteral("  run....")));
  processNext();
}

void TFmQZDxSrt_Center_Batch::tmrRefreshTimer() {
  const qint64 now = GeneratorNowMs();
  // Wraps a figure in a function that builds its text on demand, so a language switch can retell
  // the same figure. Capturing by copy is essential: the function outlives this call, and the two
  // pointers refer to string literals.
  const auto told = [](const char *key, const char *base, qint64 ms) {
    return
        [=] { return UiText("FmQZDxSrt_Center_Batch", key, QString::fromUtf8(base)) + hhmmss(ms); };
  };
  m_generator.SetStatusText(0, told("Text_TotalUsed", "總已使用: ", now - m_startMs));
  m_generator.SetStatusText(1,
                            told("Text_Session", "session: ", m_resting ? 0 : now - m_sessionMs));
  m_generator.SetStatusText(
      2, m_resting ? told("Text_Rest", "rest: ", now - m_restStartMs) : std::function<QString()>());
}

// While a file is being generated, stopping the generator is enough: processNext sees the cancel
// and finishes. During a rest or before the next timer shot no such call is waiting, so the run is
// ended here.
void TFmQZDxSrt_Center_Batch::btnCancelClick() {
  m_cancelled = true;
  m_generator.Cancel();
  if (m_resting || tmrRunNext->isActive()) {
    tmrRest->stop();
    tmrRunNext->stop();
    finish();
  }
}

void TFmQZDxSrt_Center_Batch::finish() {
  // Lets a run end only once. m_running is cleared before the message box, so hiding the window
  // from then on doesn't cancel again.
  if (!m_running) return;
  m_running = false;
  m_resting = false;
  tmrRefresh->stop();
  tmrRunNext->stop();
  tmrRest->stop();
  m_generator.SelectPage(TFmQZDxSrt_Center::kWaveformPage);
  setButtons(false);
  QzMessageBox(Summary());
}

QString TFmQZDxSrt_Center_Batch::Summary() const {
  const char *const section = "FmQZDxSrt_Center_Batch";
  const TWaveformBatch::Tally tally = m_batch.Count(Mode());
  // Translations of this text must keep %1, %2 and %3, which take the counts in this order. The
  // entries of tally.Failed follow after a blank line, one per line.
  QString text = UiText(section, "Text_Summary",
                        QStringLiteral("Waveforms written: %1, skipped (already there): %2, "
                                       "failed: %3."))
                     .arg(tally.Written)
                     .arg(tally.Skipped)
                     .arg(tally.Failed.size());
  if (m_cancelled) text += u'\n' + UiText(section, "Text_Stopped", QStringLiteral("Stopped."));
  if (!tally.Failed.isEmpty()) text += QStringLiteral("\n\n") + tally.Failed.join(u'\n');
  return text;
}

// Picks a folder by way of a file: any file chosen there supplies its folder. The made-up name
// "none" makes the dialog start in the folder of the box, and cancelling leaves the box unchanged.
void TFmQZDxSrt_Center_Batch::btnPathClick() {
  const QString file = QFileDialog::getOpenFileName(this, {}, edPath->text() + "none");
  if (!file.isEmpty()) edPath->setText(QFileInfo(file).absolutePath() + '/');
}
