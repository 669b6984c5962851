/*
 * Asks whether a modified subtitle should be saved and carries out the answer. CloseQuerySubt
 * turns the answer into a save through SaveHandle, which wraps TrySaveHandle and adds the message
 * box, so a caller that reports in its own way can use TrySaveHandle directly. The state lives in
 * the handle: its file name and modified flag are set for a write and put back when it fails. The
 * pool and the main manager are looked up at each use, and either may be null.
 */
#include "shell/subtitle_manager/TSubIOMgr.h"

#include "foundation/ConfirmSaveW.h"
#include "foundation/ConstStrings.h"
#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TQZFileOpenSave.h"
#include "foundation/UpwardServices.h"
#include "shell/subtitle_manager/ISubtDialogs.h"
#include "shell/subtitle_manager/ISubtEditorView.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

namespace {

const QString kNameHint = QStringLiteral("calc");

// The handle's error names the file and the system's reason already.
void showSaveFailure(const QString &fileName, const QString &error) {
  QzMessageBox(error.isEmpty() ? SaveErrorText(fileName, {}) : error);
}

// The handle's default extension, unless its file has another one.
QString saveExtension(const TSrtHandle_base &handle) {
  // The comparison ignores case: with DefaultExt ".srt", "talk.SRT" gives ".srt", while "talk.ass"
  // keeps the extension ExtensionOf finds.
  if (handle.FileName.endsWith(handle.DefaultExt, Qt::CaseInsensitive)) return handle.DefaultExt;
  return TsrtH_Pool::ExtensionOf(handle.FileName);
}

}  // namespace

int TSubIOMgr::AskSaveModified(TSrtHandle_base *handle) {
  if (!handle || !handle->GetModified()) return kSaveAnswerDontSave;
  return ConfirmSaveW(cnts_saveSrtH_Confirm);
}

int TSubIOMgr::CloseQuerySubt(TSrtHandle_base *mainHandle) {
  const int answer = AskSaveModified(mainHandle);
  switch (answer) {
    case kSaveAnswerSaveAs:
      // A save that was cancelled or failed is reported as cancel, so the caller stops before the
      // edits are lost.
      return SaveHandle(mainHandle, true) ? answer : kSaveAnswerCancel;
    case kSaveAnswerSave:
      return SaveHandle(mainHandle, false) ? answer : kSaveAnswerCancel;
    case kSaveAnswerDontSave:
      if (mainHandle) mainHandle->SetModified(false);
      return answer;
    default:
      return answer;
  }
}

bool TSubIOMgr::QueryCloseMainSubt() {
  TSubManager *manager = MainSubManager();
  ISubtEditorView *editor = manager ? manager->Editor() : nullptr;
  // The pending line goes first, since confirming it can change the handle and so the modified
  // flag that CloseQuerySubt tests.
  if (editor && editor->PanelVisible() && editor->GridRowCount() > 0)
    editor->ConfirmApplyFocusedLine(-1);
  TSrtHandle_base *main = SubtitlePool ? SubtitlePool->Main : nullptr;
  return main && CloseQuerySubt(main) == kSaveAnswerCancel;
}

// error must point to a string here, as a failure is written to it directly; TrySaveHandle accepts
// null.
bool TSubIOMgr::SaveMainSubtUnattended(QString *error) {
  TSrtHandle_base *main = SubtitlePool ? SubtitlePool->Main : nullptr;
  if (!main || !main->GetModified()) return true;
  if (main->FileName.isEmpty()) {
    *error = QStringLiteral("it has no file yet");
    return false;
  }
  if (!main->SaveIfModified()) {
    *error = main->LastError();
    return false;
  }
  main->SetModified(false);
  return true;
}

bool TSubIOMgr::SaveHandle(TSrtHandle_base *handle, bool askName) {
  QString error;
  const QString oldName = handle ? handle->FileName : QString();
  const SubtitleSaveResult result = TrySaveHandle(handle, askName, &error);
  if (result == SubtitleSaveResult::Failed) showSaveFailure(oldName, error);
  return result == SubtitleSaveResult::Saved;
}

SubtitleSaveResult TSubIOMgr::TrySaveHandle(TSrtHandle_base *handle, bool askName, QString *error) {
  // A missing handle, or an unmodified one without askName, counts as saved: there is nothing to
  // write, and CloseQuerySubt can go on.
  if (!handle || (!handle->GetModified() && !askName)) return SubtitleSaveResult::Saved;
  const QString name =
      TQZFileOpenSave::AskSaveFileName(askName, CurrentMediaFile(), saveExtension(*handle), {}, {},
                                       kNameHint, handle->FileName, CurrentProjectDir());
  if (name.isEmpty()) return SubtitleSaveResult::Cancelled;
  const QString oldName = handle->FileName;
  const bool wasModified = handle->GetModified();
  handle->FileName = name;
  // Set even for an unmodified handle, because SaveIfModified would otherwise skip the write under
  // the new name.
  handle->SetModified(true);
  if (!handle->SaveIfModified()) {
    // The learner's edits stay in memory, under the file they came from.
    if (error) *error = handle->LastError();
    handle->FileName = oldName;
    handle->SetModified(wasModified);
    return SubtitleSaveResult::Failed;
  }
  handle->SetModified(false);
  return SubtitleSaveResult::Saved;
}

QString TSubIOMgr::SaveTimesAs(TSrtHandle_base *handle, const QString &extension) {
  if (!handle) return {};
  const QString name =
      TQZFileOpenSave::AskSaveFileName(true, CurrentMediaFile(), extension, {}, {}, kNameHint,
                                       handle->FileName, CurrentProjectDir());
  if (name.isEmpty()) return {};
  if (!handle->SaveTimesOnlyAs(name)) {
    showSaveFailure(name, handle->LastError());
    return {};
  }
  return name;
}

void TSubIOMgr::NewBlankSubt(quint32 mode, bool open) {
  TSubManager *manager = MainSubManager();
  ISubtDialogs *dialogs = manager ? manager->Dialogs() : nullptr;
  if (!dialogs) return;
  const QString name = dialogs->NewBlankSubt(mode);
  // OpenSubtFile asks the close question for the present main subtitle first, so the new file can
  // be written and yet not opened.
  if (!name.isEmpty() && open) manager->OpenSubtFile(name, true);
}
