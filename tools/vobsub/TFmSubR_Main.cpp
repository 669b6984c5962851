#include "tools/vobsub/TFmSubR_Main.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "tools/vobsub/TFmSubR_01.h"
#include "tools/vobsub/TFmSubR_06.h"
#include "tools/vobsub/TVobSubMessageBoxes.h"
#include "tools/vobsub/VobSubTime.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

// The hourglass for the reading and writing, restored on every way out.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor &) = delete;
  WaitCursor &operator=(const WaitCursor &) = delete;
};

void runModal(TFmSubR_06 &dialog) { dialog.exec(); }

// A missing ".sub" often still sits in the archive it came in.
void hintUnzip(const QString &idxFile) {
  for (const char *archive : {".rar", ".zip"}) {
    const QString path = WithoutExt(idxFile) + archive;
    if (!QFileInfo::exists(path)) continue;
    QzMessageBox("please unzip file to extract timeCode \r" + path);
    return;
  }
}

}  // namespace

TFmSubR_Main::TFmSubR_Main(QObject *parent)
    : QObject(parent),
      boxes_(std::make_unique<TVobSubMessageBoxes>()),
      prompts_(boxes_.get()),
      runner_(runModal) {
  setObjectName("TFmSubR_Main");
}

TFmSubR_Main::~TFmSubR_Main() = default;

void TFmSubR_Main::SetPrompts(IVobSubPrompts *prompts) {
  prompts_ = prompts ? prompts : boxes_.get();
}

void TFmSubR_Main::SetDialogRunner(DialogRunner runner) {
  runner_ = runner ? std::move(runner) : DialogRunner(runModal);
}

bool TFmSubR_Main::ExtractTimeCodes(const QString &idxFile, QString *srtFile) {
  createWorkForms();
  return extract(idxFile, srtFile);
}

void TFmSubR_Main::FreeWorkForms() {
  work_.reset();
  dialog_.reset();
}

void TFmSubR_Main::createWorkForms() {
  if (!work_) work_ = std::make_unique<TFmSubR_01>(prompts_);
  if (dialog_) return;
  dialog_ = std::make_unique<TFmSubR_06>(prompts_);
  ApplyLangToForm(dialog_.get());
}

bool TFmSubR_Main::extract(const QString &idxFile, QString *srtFile) {
  const QString subFile = WithoutExt(idxFile) + ".sub";
  dialog_->SetFiles(idxFile, subFile, *srtFile);
  if (!QFileInfo(idxFile).isFile()) return false;
  if (!QFileInfo(subFile).isFile()) {
    hintUnzip(idxFile);
    return false;
  }
  QString error;
  if (!dialog_->LoadIdxFile(idxFile, &error)) {
    prompts_->ShowError(error);
    return false;
  }
  dialog_->UpdateOutputName();
  runner_(*dialog_);
  if (!dialog_->Confirmed()) return false;

  const WaitCursor wait;
  dialog_->PrepareExtraction(*work_);
  if (!work_->ReadVobSubFile(subFile, &error)) {
    prompts_->ShowError(error);
    return false;
  }
  const QString written = dialog_->edTCSrtFile->text();
  if (!writeSrt(written)) return false;
  *srtFile = written;
  return true;
}

bool TFmSubR_Main::writeSrt(const QString &srtFile) {
  if (SaveWideTextLines(srtFile, VobSubSrtLines(work_->TimePairs()))) return true;
  prompts_->ShowError(SaveErrorText(srtFile, {}));
  return false;
}

#include "moc_TFmSubR_Main.cpp"
