/*
 * Runs a two-page dialog: one page picks the main and the two auxiliary subtitles, the other picks
 * a reference whose times become a new blank subtitle. LoadSubtitleList fills the boxes from
 * FileList, and since rows and FileList->Paths are matched by index, selectPath and pathOf convert
 * between them, one row further down where a box begins with "(none)". Creating a subtitle writes
 * it through the subtitle manager, waits for the file to appear, refills the boxes and puts the
 * choices back.
 */
#include "subtitles/TFmMFPrj_subT.h"

#include "foundation/ConstStrings.h"
#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "subtitles/ISubtitleManager.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "subtitles/TsubTAllFFnames.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The pause between two looks for a new file, and the extra wait once it has appeared.
constexpr int kPollMs = 100;
constexpr int kSettleMs = 300;

template <class T>
T *named(QWidget *parent, const char *name) {
  T *widget = new T(parent);
  widget->setObjectName(QLatin1String(name));
  return widget;
}

}  // namespace

TFmMFPrj_subT::TFmMFPrj_subT(QWidget *parent) : QDialog(parent) {
  setObjectName("FmMFPrj_subT");
  setWindowTitle(QString::fromUtf8("字幕檔配置"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  FileList = new TsubTAllFFnames(this);

  PageControl = named<QStackedWidget>(this, "PageControl");
  tabSelect = named<QWidget>(PageControl, "tabSelect");
  tabNew = named<QWidget>(PageControl, "tabNew");
  cbox_M = named<QComboBox>(tabSelect, "cbox_M");
  cbox_Aux1 = named<QComboBox>(tabSelect, "cbox_Aux1");
  cbox_Aux2 = named<QComboBox>(tabSelect, "cbox_Aux2");
  btn_createNew = named<QPushButton>(tabSelect, "btn_createNew");
  btn_createNew->setText(QString::fromUtf8("產生新的空白聽寫字幕"));
  // Belongs to the dialog and not to a page, so it would show on both; btn_createNewClick hides it
  // while the new-subtitle page is open.
  btn_exit = named<QPushButton>(this, "btn_exit");
  btn_exit->setText(QString::fromUtf8("離開"));
  cbox_New = named<QComboBox>(tabNew, "cbox_New");
  btn_AddnewOk = named<QPushButton>(tabNew, "btn_AddnewOk");
  btn_AddnewOk->setText(QString::fromUtf8("新增"));
  btn_AddnewCancel = named<QPushButton>(tabNew, "btn_AddnewCancel");
  btn_AddnewCancel->setText(QString::fromUtf8("取消"));
  tmrWaitt.setObjectName("tmrWaitt");
  // Single shot, because waitMs loops until the timer is no longer active.
  tmrWaitt.setSingleShot(true);

  auto *selectLayout = new QFormLayout(tabSelect);
  selectLayout->addRow(cnts_MainSubt, cbox_M);
  selectLayout->addRow(cnts_MainSubt3, cbox_Aux1);
  selectLayout->addRow(cnts_MainSubt4, cbox_Aux2);
  selectLayout->addRow(btn_createNew);
  auto *newLayout = new QVBoxLayout(tabNew);
  newLayout->addWidget(cbox_New);
  auto *newButtons = new QHBoxLayout;
  newButtons->addWidget(btn_AddnewOk);
  newButtons->addWidget(btn_AddnewCancel);
  newLayout->addLayout(newButtons);
  PageControl->addWidget(tabSelect);
  PageControl->addWidget(tabNew);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(PageControl);
  layout->addWidget(btn_exit, 0, Qt::AlignRight);

  connect(btn_createNew, &QPushButton::clicked, this, &TFmMFPrj_subT::btn_createNewClick);
  connect(btn_exit, &QPushButton::clicked, this, [this] { done(1); });
  connect(btn_AddnewOk, &QPushButton::clicked, this, &TFmMFPrj_subT::btn_AddnewOkClick);
  connect(btn_AddnewCancel, &QPushButton::clicked, this, &TFmMFPrj_subT::btn_AddnewCancelClick);
  connect(&tmrWaitt, &QTimer::timeout, this, &TFmMFPrj_subT::tmrWaittTimer);
}

void TFmMFPrj_subT::LoadSubtitleList() {
  FileList->SetMediaFile(CurrentMediaFile(), false);
  // The boxes must be filled before the selections below, since filling clears them. Without a
  // pool all names are empty.
  fillBoxes();
  const QString main = SubtitlePool ? SubtitlePool->GetMainFileName() : QString();
  selectPath(cbox_M, main, false);
  selectPath(cbox_New, main, false);
  selectPath(cbox_Aux1, SubtitlePool ? SubtitlePool->GetAux1FileName() : QString(), true);
  selectPath(cbox_Aux2, SubtitlePool ? SubtitlePool->GetAux2FileName() : QString(), true);
  // A new blank subtitle takes its times from an existing one, so with no files there is nothing
  // to create from.
  btn_createNew->setEnabled(!FileList->Paths.isEmpty());
}

void TFmMFPrj_subT::SetSelection(const QString &reference, const QString &aux1,
                                 const QString &aux2) {
  // The main choice comes from LastCreated and not from a parameter, so the caller must set that
  // first.
  selectPath(cbox_M, LastCreated, false);
  selectPath(cbox_New, reference, false);
  selectPath(cbox_Aux1, aux1, true);
  selectPath(cbox_Aux2, aux2, true);
}

QString TFmMFPrj_subT::GetMainSubT() const { return pathOf(cbox_M, false); }
QString TFmMFPrj_subT::GetAux1() const { return pathOf(cbox_Aux1, true); }
QString TFmMFPrj_subT::GetAux2() const { return pathOf(cbox_Aux2, true); }

void TFmMFPrj_subT::btn_createNewClick() {
  PageControl->setCurrentWidget(tabNew);
  btn_exit->hide();
}

bool TFmMFPrj_subT::btn_AddnewOkClick() {
  const QString reference = pathOf(cbox_New, false);
  if (reference.isEmpty()) return false;
  TSrtHandle_base *handle = nullptr;
  std::unique_ptr<TSrtHandle_base> temporary;
  if (!FileList->HandleOfEntry(cbox_New->currentIndex(), handle)) {
    TsrtH_Pool::CreateHandleByExt(reference, handle, false);
    // Takes ownership only of a handle made here, including one whose load fails; a handle
    // delivered by HandleOfEntry is not put in `temporary` and so is not deleted on return.
    temporary.reset(handle);
    if (!handle || !handle->LoadFromFile(reference)) {
      QzMessageBox("can not find the file: \r\n" + reference);
      return false;
    }
  }
  const QString created = SaveSubtitleTimesAs(handle);
  // An empty name means the save was cancelled or not written. LastCreated and the boxes are still
  // unchanged at this point.
  if (created.isEmpty() || !waitForFile(created)) return false;
  LastCreated = created;
  // Read before the refill, which clears the boxes, and kept as paths because the new file can
  // shift the rows of the refreshed list.
  const QString aux1 = GetAux1(), aux2 = GetAux2();
  FileList->Refresh();
  fillBoxes();
  SetSelection(reference, aux1, aux2);
  showSelectionPage();
  return true;
}

void TFmMFPrj_subT::btn_AddnewCancelClick() { showSelectionPage(); }

void TFmMFPrj_subT::tmrWaittTimer() { tmrWaitt.stop(); }

void TFmMFPrj_subT::fillBoxes() {
  for (QComboBox *box : {cbox_M, cbox_New, cbox_Aux1, cbox_Aux2}) {
    box->clear();
    if (box == cbox_Aux1 || box == cbox_Aux2)
      box->addItem(UiText("FmMFPrj_subT", "Text_None", QStringLiteral("(none)")));
    box->addItems(FileList->Names);
  }
}

void TFmMFPrj_subT::selectPath(QComboBox *box, const QString &path, bool withNone) {
  const int index = FileList->IndexOfFile(path);
  // An index of -1 lands on row 0, "(none)", or clears the selection of a box that has no such
  // row.
  box->setCurrentIndex(withNone ? index + 1 : index);
}

QString TFmMFPrj_subT::pathOf(const QComboBox *box, bool withNone) const {
  // In a box with "(none)", row 0 becomes -1 and gives an empty path, and row 3 gives Paths[2].
  // The range check also covers a box without a selection.
  const int index = box->currentIndex() - (withNone ? 1 : 0);
  return index >= 0 && index < FileList->Paths.size() ? FileList->Paths[index] : QString();
}

void TFmMFPrj_subT::showSelectionPage() {
  PageControl->setCurrentWidget(tabSelect);
  btn_exit->show();
}

// Waits while the event loop keeps running, so the dialog repaints and the timer can fire.
// WaitForMoreEvents sleeps between events instead of spinning. Other slots of this dialog can run
// before it returns.
void TFmMFPrj_subT::waitMs(int ms) {
  tmrWaitt.setInterval(ms);
  tmrWaitt.start();
  while (tmrWaitt.isActive())
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool TFmMFPrj_subT::waitForFile(const QString &name) {
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(name)) {
    // A save that reported success but never shows its file must not hang the dialog.
    if (waited.elapsed() >= FileWaitLimitMs) {
      QzMessageBox("can not find the file: \r\n" + name);
      return false;
    }
    waitMs(kPollMs);
  }
  // Also runs when the file was there at the first look.
  waitMs(kSettleMs);
  return true;
}
