/*
 * Applies a time change to the checked subtitle files, once for a short press or repeatedly while
 * the button is held. Showing the window fills the list; the timer or the release then leads
 * through applyOnce to the virtual apply, which hands the checked paths and a signed amount to
 * m_job. The edit events of the main subtitle bracket the whole press. Closing the window closes
 * the job and passes on a change notice if the job asks for one.
 */
#include "subtitle_views/timing/TFmSrtTimeAdject.h"

#include "foundation/UiLanguage.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/StayOnTop.h"
#include "subtitle_views/timing/ITimeAdjustHost.h"
#include "subtitle_views/timing/TSpinButton.h"
#include "subtitle_views/timing/TTimeEdSet.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "subtitles/TsubTAllFFnames.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kHoldDelayMs = 1000;
constexpr int kHoldRepeatMs = 100;
constexpr int kClosedNotice = 9;

TSrtHandle_base *mainHandle() { return SubtitlePool ? SubtitlePool->Main : nullptr; }

}  // namespace

TFmSrtTimeAdject::TFmSrtTimeAdject(ITimeAdjustHost &host, QWidget *parent)
    : TFmSrtTimeAdject(host, parent, "FmSrtTimeAdject",
                       QString::fromUtf8("adjust time in multi files 多檔時間軸同步調整")) {
  DeltaTime->SetTimeMs(20);
}

TFmSrtTimeAdject::TFmSrtTimeAdject(ITimeAdjustHost &host, QWidget *parent, const char *name,
                                   const QString &caption)
    : QDialog(parent), m_host(host), m_job(this) {
  setObjectName(name);
  build(caption);
}

TFmSrtTimeAdject::~TFmSrtTimeAdject() = default;

void TFmSrtTimeAdject::build(const QString &caption) {
  setWindowTitle(caption);
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  // The dialog must be created with new, and pointers to it are not valid after it has closed.
  setAttribute(Qt::WA_DeleteOnClose);
  ckb = MakeNamed<QListWidget>(this, "ckb");
  btnapply = MakeNamed<QPushButton>(this, "btnapply", QString::fromUtf8("開始轉換"));
  btnapply->setToolTip(QString::fromUtf8("按住不放, 可連續變動"));
  pnlDelta = MakeNamed<QWidget>(this, "pnlDelta");
  MkTimeDelta = MakeNamed<QLineEdit>(pnlDelta, "MkTimeDelta");
  MkSpinDelta = MakeNamed<TSpinButton>(pnlDelta, "MkSpinDelta");
  ckbMinus = MakeNamed<QCheckBox>(pnlDelta, "ckbMinus", "Minus");
  tmrrepeat = new QTimer(this);
  tmrrepeat->setObjectName("tmrrepeat");
  DeltaTime = new TTimeEdSet(this);
  DeltaTime->Attach(MkTimeDelta, MkSpinDelta);

  auto *delta = new QHBoxLayout(pnlDelta);
  delta->setContentsMargins(0, 0, 0, 0);
  delta->addWidget(MkTimeDelta);
  delta->addWidget(MkSpinDelta);
  delta->addWidget(ckbMinus);
  delta->addStretch();
  auto *column = new QVBoxLayout(this);
  column->addWidget(ckb);
  column->addWidget(pnlDelta);
  column->addWidget(btnapply);

  connect(ckb, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
    // Clearing the list reports a null item. Choosing another row also replaces an error caption.
    if (item) setWindowTitle(item->text());
  });
  connect(btnapply, &QPushButton::pressed, this, &TFmSrtTimeAdject::btnapplyPress);
  connect(btnapply, &QPushButton::released, this, &TFmSrtTimeAdject::btnapplyRelease);
  connect(tmrrepeat, &QTimer::timeout, this, &TFmSrtTimeAdject::tmrrepeatTimer);
}

void TFmSrtTimeAdject::RebuildFileList() {
  TsubTAllFFnames names;
  names.SetMediaFile(m_host.MediaFileName(), true);
  // Row i of the list belongs to m_paths[i]; CheckedPaths relies on this, so both must be refilled
  // together.
  m_paths = names.Paths;
  ckb->clear();
  const int main = names.IndexOfMain();
  for (int i = 0; i < names.Names.size(); ++i) {
    auto *item = new QListWidgetItem(names.Names[i], ckb);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(i == main ? Qt::Checked : Qt::Unchecked);
  }
  btnapply->setEnabled(true);
}

QStringList TFmSrtTimeAdject::CheckedPaths() const {
  QStringList paths;
  for (int i = 0; i < ckb->count() && i < m_paths.size(); ++i)
    if (ckb->item(i)->checkState() == Qt::Checked) paths << m_paths[i];
  return paths;
}

void TFmSrtTimeAdject::ClearAndClose() {
  ckb->clear();
  m_paths.clear();
  close();
}

// The :: picks the free function, which the member of the same name would otherwise hide.
void TFmSrtTimeAdject::SetStayOnTop(bool onTop) { ::SetStayOnTop(this, onTop); }

void TFmSrtTimeAdject::showEvent(QShowEvent *event) {
  // Check marks set by hand are lost whenever the window is shown again.
  RebuildFileList();
  QDialog::showEvent(event);
}

bool TFmSrtTimeAdject::apply(const QStringList &paths) {
  const qint32 d = ckbMinus->isChecked() ? -DeltaTime->TimeMs() : DeltaTime->TimeMs();
  return m_job.ApplyOnce(paths, TTimeAdjectJob::Shift, d);
}

bool TFmSrtTimeAdject::applyOnce() {
  const bool ok = apply(CheckedPaths());
  if (!ok)
    setWindowTitle(
        UiText(objectName().toLatin1().constData(), "Text_Error", QStringLiteral("err")));
  return ok;
}

void TFmSrtTimeAdject::raiseMainEdit(bool before) {
  TSrtHandle_base *main = mainHandle();
  if (!main) return;
  const auto &event = before ? main->OnBeforeEdit : main->OnAfterEdit;
  // The whole subtitle is reported: 300 rows give 0 to 299, and an empty one gives -1 as the last.
  if (event) event(main, 0, 0, main->GetCount() - 1);
}

void TFmSrtTimeAdject::btnapplyPress() {
  // Raised before the first apply of this press, while the times are still unchanged by it.
  raiseMainEdit(true);
  m_ticks = 0;
  tmrrepeat->start(kHoldDelayMs);
}

void TFmSrtTimeAdject::tmrrepeatTimer() {
  ++m_ticks;
  // The first tick comes after the long delay, later ones at the short interval. At 20 ms each, a
  // hold of just over two seconds applies about 11 times, 220 ms in all.
  tmrrepeat->setInterval(kHoldRepeatMs);
  // A failed apply ends the hold; m_ticks is already above 0, so the release does not try again.
  if (!applyOnce()) tmrrepeat->stop();
}

void TFmSrtTimeAdject::btnapplyRelease() {
  tmrrepeat->stop();
  // A press shorter than the hold delay has had no tick yet and is applied here.
  if (m_ticks == 0) applyOnce();
  raiseMainEdit(false);
}

void TFmSrtTimeAdject::closeEvent(QCloseEvent *event) {
  // No tick may reach the job once it is closed.
  tmrrepeat->stop();
  if (m_job.Close()) m_host.SubtChanged(this, kClosedNotice);
  QDialog::closeEvent(event);
}

TFmSrtTimeAdject_Expand::TFmSrtTimeAdject_Expand(ITimeAdjustHost &host, QWidget *parent)
    : TFmSrtTimeAdject(host, parent, "FmSrtTimeAdject_Expand",
                       QString::fromUtf8("多檔時間軸同步調整__句子擴展")) {
  DeltaTime->Value().StepMs = 10;
  DeltaTime->SetTimeMs(100);
}

bool TFmSrtTimeAdject_Expand::apply(const QStringList &paths) {
  const qint32 d = ckbMinus->isChecked() ? -DeltaTime->TimeMs() : DeltaTime->TimeMs();
  // Minus passes a negative amount, -100 for the starting value.
  return m_job.ApplyOnce(paths, TTimeAdjectJob::Lengthen, d);
}
