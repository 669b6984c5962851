#include "shell/main_window/TCloseFlow.h"

#include "foundation/ConfirmSaveW.h"
#include "foundation/FormPlace.h"
#include "foundation/IUnattendedSave.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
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
#include "shell/main_window/MainWindowGlobals.h"
#include "shell/main_window/TCloseGuard.h"
#include "shell/main_window/TMainStateStore.h"
#include "shell/main_window/TMainWindowState.h"
#include "shell/main_window/TUiLanguage.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubIOMgr.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDialog>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <exception>
#include <limits>

namespace {

// The close must end within this time; the main loop then gets a little
// longer to return before the process ends without it.
constexpr std::chrono::milliseconds kCloseGuardTimeout{10000};
constexpr std::chrono::milliseconds kCloseGuardGrace{5000};

constexpr int kUnwindRetryMs = 20;

// Rejects the dialogs that wait for an answer, each keeping its unsaved work
// first where it can; gives how many went.
int DismissOpenQuestions() {
  int dismissed = 0;
  while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
    if (auto *work = dynamic_cast<IUnattendedSave *>(dialog)) work->SaveUnattended();
    dialog->reject();
    if (QApplication::activeModalWidget() == dialog) break;  // it would not go
    ++dismissed;
  }
  return dismissed;
}

int EventLoopLevel() { return QThread::currentThread()->loopLevel(); }

// Closes once the start-up is done and the event loops of the questions
// dismissed have returned (down to `level`): their callers may free the window
// a question belongs to, and the close frees the study windows. A close that
// asked a question is left to return first (a close while one runs does
// nothing).
void CloseWhenUnwound(const TCloseFlow &flow, QWidget *window, int level) {
  if (StartupDone && EventLoopLevel() <= level) window->close();
  if (flow.Closing()) return;
  QTimer::singleShot(kUnwindRetryMs, window, [&flow, window, level] {
    if (flow.Closing()) return;
    DismissOpenQuestions();
    CloseWhenUnwound(flow, window, level);
  });
}

}  // namespace

TCloseFlow::TCloseFlow(TParts parts) : m_parts(std::move(parts)) {}

TCloseFlow::~TCloseFlow() = default;

void TCloseFlow::ArmGuard() {
  if (!m_guard)
    m_guard = std::make_unique<TCloseGuard>(
        kCloseGuardTimeout, kCloseGuardGrace,
        [] {
          QMetaObject::invokeMethod(
              QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
              Qt::QueuedConnection);
        },
        [] { std::_Exit(0); });
  m_guard->Arm();
}

void TCloseFlow::CloseEvent(QCloseEvent *event) {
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
// same request; one while the close runs (the learner's own close, which may
// wait with a message that a save failed) leaves its messages unread.
void TCloseFlow::CloseOnRequest() {
  if (m_closing || (m_guard && m_guard->Armed())) {
    LeaveUnattended();
    return;
  }
  ArmGuard();
  m_unattended = true;
  // A request during the start-up closes once it is done, whatever loop runs then.
  const int dismissed = LeaveUnattended();
  CloseWhenUnwound(*this, &m_parts.window,
                   StartupDone ? EventLoopLevel() - dismissed : std::numeric_limits<int>::max());
}

int TCloseFlow::LeaveUnattended() {
  SetMessageBoxPresenter(nullptr);
  SetConfirmSavePresenter(nullptr);
  SetSaveNameDialog(nullptr);
  return DismissOpenQuestions();
}

bool TCloseFlow::FormCloseQuery() {
  Tmp_base &player = *m_parts.player;
  if (player.IsPlaying()) player.PauseByUser(&m_parts.window);
  player.SetLocked(true);
  if (m_unattended) {
    SaveWorkUnattended();
  } else if (TSubIOMgr::QueryCloseMainSubt() || !m_parts.study.QueryClose()) {
    // A save that is cancelled or fails keeps the program open with its edits;
    // so does a study window's work that could not be written (the message was
    // shown).
    player.SetLocked(false);
    return false;
  }
  m_closing = true;
  // The study record is the open lesson's once its open is through: before that (or after it
  // failed) the subtitles and the note still shown are the lesson's before, whose names would
  // go into this lesson's record, and the open flow saved that lesson's record already.
  m_lessonRecorded = player.Open().Ready();
  m_parts.stopMainTimer();
  if (m_parts.inputHooks) m_parts.inputHooks->RemoveHooks();
  SyncFfdshowSettings(true);
  if (m_lessonRecorded) m_parts.mediaOptions->CollectFromUI();
  m_parts.showStatus(QStringLiteral("closing....."));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  ArmGuard();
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
void TCloseFlow::SaveWorkUnattended() {
  m_parts.study.Send(&IStudyWindow::SaveUnattended);
  QString error;
  if (!TSubIOMgr::SaveMainSubtUnattended(&error))
    qWarning().noquote() << "closing: the subtitle was not saved:" << error;
}

void TCloseFlow::RunCloseSteps() {
  m_parts.study.Send(&IStudyWindow::Closing);
  m_parts.panels->PnlWformMain->hide();
  QCoreApplication::processEvents();
  ShutDownPlayback();
  CloseOtherWindows();
  BassShutdown();
  m_parts.programOptions->CollectFromUI();
  QString error;
  if (!m_parts.programOptions->Persist(true, QString(), &error) ||
      (m_lessonRecorded &&
       !m_parts.mediaOptions->Persist(true, m_parts.mediaOptions->Record.MediaFile, &error)))
    qWarning().noquote() << "study project not saved:" << error;
  SaveSettingsAtClose();
}

// A player or graph that fails to shut down only beeps.
void TCloseFlow::ShutDownPlayback() {
  try {
    m_parts.player->Pause();
    m_parts.player->Close();
    QCoreApplication::processEvents();
    if (m_parts.playerWindow) m_parts.playerWindow->FreeAndNil_greenFilter();
  } catch (...) {
    QApplication::beep();
  }
  if (m_parts.playerWindow) m_parts.playerWindow->FreeFilterManager();
  if (m_parts.hotkeys) m_parts.hotkeys->ReleaseHotkeys();
}

// The note window goes only when a file was played in this run; otherwise the
// application takes it down with everything else.
void TCloseFlow::CloseOtherWindows() {
  if (m_parts.subtitleBar) m_parts.subtitleBar->close();
  if (m_parts.options) m_parts.options->close();
}

void TCloseFlow::SaveSettingsAtClose() {
  m_parts.study.Send(&IStudyWindow::SaveSettings);
  m_parts.language.SaveCodePageAndMode();
  m_parts.windowState->SaveLoadMainFormState(true);
  m_parts.windowState->SaveLoadRecentFiles(true);
  SaveIniFile(m_parts.state.IniFile());
  SaveLoadFormPlace(&m_parts.window, true);
}

void TCloseFlow::FormClose() {
  m_parts.window.setAcceptDrops(false);
  Tmp_base &player = *m_parts.player;
  if (!player.Open().Ready()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  player.SetOpenPhase(TOpenPhase::Idle);
  player.Close();
  QApplication::restoreOverrideCursor();
}
