#include "shell/main_window/TFmSvPlayer_Main.h"

#include "foundation/ConfirmSaveW.h"
#include "foundation/FormPlace.h"
#include "foundation/IUnattendedSave.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TQzLang.h"
#include "foundation/TQzLangOpinfo.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UpwardServices.h"
#include "platform/panels/TAlignPanel.h"
#include "playback/engines/BassLoader.h"
#include "playback/engines/TFmMPlayer_Dx.h"
#include "playback/player/TPlayerInputHooks.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/main_window/OpenFlowGlobals.h"
#include "shell/main_window/TCloseGuard.h"
#include "shell/main_window/TMainStateStore.h"
#include "shell/main_window/TRecentFileStore.h"
#include "shell/main_window/TUiLanguage.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubIOMgr.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDialog>
#include <QTimer>

#include <cstdlib>
#include <exception>

namespace {

// The close must end within this time; the main loop then gets a little
// longer to return before the process ends without it.
constexpr std::chrono::milliseconds kCloseGuardTimeout{10000};
constexpr std::chrono::milliseconds kCloseGuardGrace{5000};

constexpr int kUnwindRetryMs = 20;

// Rejects the dialogs that wait for an answer, each keeping its unsaved work
// first where it can.
void DismissOpenQuestions() {
  while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
    if (auto *work = dynamic_cast<IUnattendedSave *>(dialog)) work->SaveUnattended();
    dialog->reject();
    if (QApplication::activeModalWidget() == dialog) break;  // it would not go
  }
}

// Closes once the close that asked a question has returned (a close while one
// runs does nothing).
void CloseWhenUnwound(TFmSvPlayer_Main *window) {
  QTimer::singleShot(kUnwindRetryMs, window, [window] {
    if (ProgramClosing) return;
    DismissOpenQuestions();
    window->close();
    if (!ProgramClosing) CloseWhenUnwound(window);
  });
}

std::unique_ptr<TCloseGuard> MakeCloseGuard() {
  return std::make_unique<TCloseGuard>(
      kCloseGuardTimeout, kCloseGuardGrace,
      [] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
      },
      [] { std::_Exit(0); });
}

}  // namespace

void TFmSvPlayer_Main::closeEvent(QCloseEvent *event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
  QCoreApplication::quit();
}

// Nobody is there to answer a request of the system (logout, kill): from the
// request on the guard runs, no question is put and no message waits (they go
// to the log), and the learner's work is saved where it can be without a
// question. A question already open is left unanswered, as Cancel, and the
// close follows once it is gone. A request while one is being handled is the
// same request.
void TFmSvPlayer_Main::CloseOnRequest() {
  if (ProgramClosing || (m_closeGuard && m_closeGuard->Armed())) return;
  if (!m_closeGuard) m_closeGuard = MakeCloseGuard();
  m_closeGuard->Arm();
  m_unattendedClose = true;
  SetMessageBoxPresenter(nullptr);
  SetConfirmSavePresenter(nullptr);
  SetSaveNameDialog(nullptr);
  DismissOpenQuestions();
  close();
  if (!ProgramClosing) CloseWhenUnwound(this);
}

// True when the window may close; the settings are written by then.
bool TFmSvPlayer_Main::FormCloseQuery() {
  if (Player->IsPlaying()) Player->PauseByUser(this);
  Player->SetLocked(true);
  if (m_unattendedClose) {
    SaveWorkUnattended();
  } else if (TSubIOMgr::QueryCloseMainSubt() || !m_study->QueryClose()) {
    // A save that is cancelled or fails keeps the program open with its edits;
    // so does a study window's work that could not be written (the message was
    // shown).
    Player->SetLocked(false);
    return false;
  }
  ProgramClosing = true;
  SetTimerMainEnabled(false);
  if (InputHooks) InputHooks->RemoveHooks();
  SyncFfdshowSettings(true);
  FMFOpts->CollectFromUI();
  ShowStatusCaption(QStringLiteral("closing....."));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  if (!m_closeGuard) m_closeGuard = MakeCloseGuard();
  m_closeGuard->Arm();
  // Whatever fails here, the window still closes.
  try {
    RunCloseSteps();
  } catch (const std::exception &error) {
    qWarning().noquote() << "closing:" << error.what();
  } catch (...) {
    qWarning().noquote() << "closing: a close step failed";
  }
  QApplication::restoreOverrideCursor();
  return true;
}

// The windows first, so the editor's pending line is in the subtitle before it
// is written; what can't be saved is in the log and the close goes on.
void TFmSvPlayer_Main::SaveWorkUnattended() {
  m_study->Send(&IStudyWindow::SaveUnattended);
  QString error;
  if (!TSubIOMgr::SaveMainSubtUnattended(&error))
    qWarning().noquote() << "closing: the subtitle was not saved:" << error;
}

void TFmSvPlayer_Main::RunCloseSteps() {
  // 7.1
  m_study->Send(&IStudyWindow::Closing);
  Panels->PnlWformMain->hide();
  QCoreApplication::processEvents();
  // 7.2 A player or graph that fails to shut down only beeps.
  try {
    Player->Pause();
    Player->Close();
    QCoreApplication::processEvents();
    if (FmMPlayer_Dx) FmMPlayer_Dx->FreeAndNil_greenFilter();
  } catch (...) {
    QApplication::beep();
  }
  // 7.3
  if (FmMPlayer_Dx) FmMPlayer_Dx->FreeFilterManager();
  if (HotkeysInfo) HotkeysInfo->ReleaseHotkeys();
  // 7.4
  CloseOtherWindows();
  // 7.5
  BassShutdown();
  // 7.6
  FMFOpts_prog->CollectFromUI();
  QString error;
  if (!FMFOpts_prog->Persist(true, QString(), &error) ||
      !FMFOpts->Persist(true, FMFOpts->Record.MediaFile, &error))
    qWarning().noquote() << "study project not saved:" << error;
  // 7.7-7.8
  SaveSettingsAtClose();
}

// The note window goes only when a file was played in this run; otherwise the
// application takes it down with everything else.
void TFmSvPlayer_Main::CloseOtherWindows() {
  if (FmSrtBar) FmSrtBar->close();
  if (FmOptions) FmOptions->close();
}

void TFmSvPlayer_Main::SaveSettingsAtClose() {
  m_study->Send(&IStudyWindow::SaveSettings);
  int codePage = m_language->UiCodePage();
  m_state->SaveLoadMainVariables(true, codePage, CurrentProgType);
  SaveLoadMainFormState(true);
  SaveLoadRecentFiles(true);
  SaveIniFile(m_state->IniFile());
  SaveLoadFormPlace(this, true);
}

void TFmSvPlayer_Main::FormClose() {
  setAcceptDrops(false);
  if (!Player->Open().Ready()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  Player->SetOpenPhase(TOpenPhase::Idle);
  Player->Close();
  QApplication::restoreOverrideCursor();
}

// Owned objects that nothing else holds go first; the player, the windows and
// the managers they use go with the window's members.
void TFmSvPlayer_Main::FormDestroy() {
  if (InputHooks) InputHooks->RemoveHooks();
  HotkeysInfo.reset();
  TQzLangNameLists::Shared() = TQzLangNameLists();
  LangOpinfo.reset();
  MediaFileManager.reset();
}
