#pragma once

#include <QString>

#include <functional>
#include <memory>

class QCloseEvent;
class QWidget;
class TCloseGuard;
class TFmMPlayer_Dx;
class TFmOptions;
class TFmSrtBar;
class THotkeysInfo;
class TMFOptsHandle;
class TMFOptsHandle_base;
class TMainLayoutPanels;
class TMainStateStore;
class TMainWindowState;
class TPlayerInputHooks;
class TStudyWindowRegistry;
class TUiLanguage;
class Tmp_base;

// Closing the program: the closing query (the learner's work saved, or the
// close called off), the close steps within the close guard's time, the close
// the system asks for with nobody there to answer, and the settings written
// last. Main thread only.
class TCloseFlow {
 public:
  // What the close works on. Most parts are made later in the start-up (some
  // never in tests), so the owners' pointers are read when the close runs.
  struct TParts {
    QWidget &window;
    TStudyWindowRegistry &study;
    TMainStateStore &state;
    const TUiLanguage &language;
    const std::unique_ptr<Tmp_base> &player;
    const std::unique_ptr<TPlayerInputHooks> &inputHooks;
    const std::unique_ptr<TFmMPlayer_Dx> &playerWindow;
    const std::unique_ptr<THotkeysInfo> &hotkeys;
    const std::unique_ptr<TMFOptsHandle> &mediaOptions;
    const std::unique_ptr<TMFOptsHandle_base> &programOptions;
    const std::unique_ptr<TMainLayoutPanels> &panels;
    const std::unique_ptr<TFmSrtBar> &subtitleBar;
    const std::unique_ptr<TFmOptions> &options;
    std::function<void()> stopMainTimer;
    std::function<void(const QString &)> showStatus;
    const std::unique_ptr<TMainWindowState> &windowState;
  };
  explicit TCloseFlow(TParts parts);
  ~TCloseFlow();

  // The window's close event: accepted (and the main loop told to end) when
  // the closing query lets it go.
  void CloseEvent(QCloseEvent *event);
  // True when the window may close; the settings are written by then.
  bool FormCloseQuery();
  // The system asks the program to end (logout, shutdown, kill): closes as
  // File → Exit does, within the close guard's limits from the start, but asks
  // nothing: the learner's work is saved where it can be without a question.
  void CloseOnRequest();
  // The closing query let the window go: the close steps run, and the window
  // is about to close.
  bool Closing() const { return m_closing; }
  // Nobody is there to answer: the questions and messages open go unanswered
  // (a question's work kept where it can be) and later ones go to the log.
  // Gives how many went.
  static int LeaveUnattended();

 private:
  void FormClose();
  // The closing query of a close nobody answers: saves without asking.
  void SaveWorkUnattended();
  void RunCloseSteps();
  void ShutDownPlayback();
  void CloseOtherWindows();
  void SaveSettingsAtClose();
  void ArmGuard();

  TParts m_parts;
  std::unique_ptr<TCloseGuard> m_guard;  // armed from the first close step on
  bool m_unattended = false;             // the close asks nothing (CloseOnRequest)
  bool m_closing = false;
  bool m_lessonRecorded = false;  // the open lesson's study record is saved at the close
};
