/*
 * Runs one extraction from the index path to the finished SRT file. The work forms are made on
 * first use; then the index is read, the dialog is run, the ".sub" file is read with the chosen
 * stream, and the resulting time pairs are written out. Each stage starts only if the one before
 * succeeded.
 */
#include "tools/vobsub/TFmSubR_Main.h"

#include "foundation/FileUtils.h"
#include "foundation/LongOperation.h"
#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "tools/vobsub/TFmSubR_01.h"
#include "tools/vobsub/TFmSubR_06.h"
#include "tools/vobsub/TVobSubMessageBoxes.h"
#include "tools/vobsub/VobSubTime.h"

#include <QFileInfo>
#include <QLineEdit>

namespace {

void runModal(TFmSubR_06 &dialog) { dialog.exec(); }

// A missing ".sub" often still sits in the archive it came in.
void hintUnzip(const QString &idxFile) {
  // For "film.idx" this looks for "film.rar", then "film.zip", and reports only the first one
  // found.
  for (const char *archive : {".rar", ".zip"}) {
    const QString path = WithoutExt(idxFile) + archive;
    if (!QFileInfo::exists(path)) continue;
    QzMessageBox("please unzip file to extract timeCode \r" + path);
    return;
  }
}

}  // namespace

// m_prompts takes its pointer from m_boxes, so m_boxes must stay declared before it in the class.
TFmSubR_Main::TFmSubR_Main(QObject *parent)
    : QObject(parent),
      m_boxes(std::make_unique<TVobSubMessageBoxes>()),
      m_prompts(m_boxes.get()),
      m_runner(runModal) {
  setObjectName("TFmSubR_Main");
}

// Defined here because the unique_ptr members need the complete types, which the header only
// forward-declares.
TFmSubR_Main::~TFmSubR_Main() = default;

// Call before ExtractTimeCodes: the work forms are handed the pointer when they are created.
void TFmSubR_Main::SetPrompts(IVobSubPrompts *prompts) {
  m_prompts = prompts ? prompts : m_boxes.get();
}

void TFmSubR_Main::SetDialogRunner(DialogRunner runner) {
  m_runner = runner ? std::move(runner) : DialogRunner(runModal);
}

bool TFmSubR_Main::ExtractTimeCodes(const QString &idxFile, QString *srtFile) {
  createWorkForms();
  return extract(idxFile, srtFile);
}

void TFmSubR_Main::FreeWorkForms() {
  m_work.reset();
  m_dialog.reset();
}

void TFmSubR_Main::createWorkForms() {
  if (!m_work) m_work = std::make_unique<TFmSubR_01>(m_prompts);
  if (m_dialog) return;
  m_dialog = std::make_unique<TFmSubR_06>(m_prompts);
  ApplyLangToForm(m_dialog.get());
}

bool TFmSubR_Main::extract(const QString &idxFile, QString *srtFile) {
  const QString subFile = WithoutExt(idxFile) + ".sub";
  m_dialog->SetFiles(idxFile, subFile, *srtFile);
  if (!QFileInfo(idxFile).isFile()) return false;
  if (!QFileInfo(subFile).isFile()) {
    hintUnzip(idxFile);
    return false;
  }
  QString error;
  if (!m_dialog->LoadIdxFile(idxFile, &error)) {
    m_prompts->ShowError(error);
    return false;
  }
  m_dialog->UpdateOutputName();
  m_runner(*m_dialog);
  if (!m_dialog->Confirmed()) return false;

  // Starts after the dialog has closed, so the busy cursor does not cover the user's input.
  const BusyCursorGuard hourglass;  // restored on every way out
  m_dialog->PrepareExtraction(*m_work);
  if (!m_work->ReadVobSubFile(subFile, &error)) {
    m_prompts->ShowError(error);
    return false;
  }
  // The name may have been edited in the dialog; the caller's path changes only once the write has
  // succeeded.
  const QString written = m_dialog->edTCSrtFile->text();
  if (!writeSrt(written)) return false;
  *srtFile = written;
  return true;
}

bool TFmSubR_Main::writeSrt(const QString &srtFile) {
  QString reason;
  if (SaveWideTextLines(srtFile, VobSubSrtLines(m_work->TimePairs()), &reason)) return true;
  m_prompts->ShowError(SaveErrorText(srtFile, reason));
  return false;
}

#include "moc_TFmSubR_Main.cpp"
