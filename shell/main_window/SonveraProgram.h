#pragma once

#include <QByteArrayList>
#include <QRect>

#include <functional>
#include <memory>

class QApplication;
class TMainStateStore;
class TQuitSignals;
class QWidget;
class TFmSvPlayer_Main;

// The program body: folders, the hand-off to a running instance, the start-up
// window, the forms in their fixed order, the main window's wiring, then the
// message loop. `arguments` are the command line's bytes after QApplication
// took its own options. Returns the process's exit code.
int RunSonvera(QApplication &app, const QByteArrayList &arguments);

// Before the application object: a start with a media file (and no window-system
// options) hands it to the running instance, without a window system, settings
// upkeep or windows. The exit code when the start is done (the file was handed
// over), else -1: the full start follows, and RunSonvera takes over what this
// step found.
int HandOffBeforeWindows(int argc, char *argv[]);

// The form creation of the program body, from the main window to its wiring
// and second showing (the steps tests run headless). `store` as for the main
// window; the start-up window is freed once the wiring is done. `onShown`
// runs once the main window is first shown, before the start-up steps that
// may ask the learner something.
std::unique_ptr<TFmSvPlayer_Main> CreateStartupForms(
    TMainStateStore *store = nullptr, QWidget *startupWindow = nullptr,
    const std::function<void(TFmSvPlayer_Main &)> &onShown = {});

// Every study window, in this order: the note window, the
// subtitle bar, the options window, the waveform window, the debug log. Each
// study window is made here by its link (an IStudyWindow: it makes the
// window, hands it its upward interface, registers itself with the main
// window's TStudyWindowRegistry), and the registry keeps the link for the run
// (Adopt). A window that is shown on first use (the
// subtitle editor and viewer, the dictionary, follow-read, export and tools)
// has its link made here too, after the debug log, and makes its form when
// first asked.
void CreateStudyWindows(TFmSvPlayer_Main &window);

// The system's requests to end the program (logout, kill) close the window
// with nobody there to answer (TCloseFlow::CloseOnRequest); once the window is
// gone, they leave the messages of the last saves unread.
void CloseOnQuitSignals(TFmSvPlayer_Main &window, TQuitSignals &quitSignals);

// The instance that owns the settings folder's hand-off channel opens the files
// later starts hand over (each in turn); any other runs beside it.
void ListenForHandOffs(TFmSvPlayer_Main &window);

// The main window's stored rectangle for the start-up window, moved onto the
// primary screen when it lies on none (all 0 when none is stored).
QRect LoadMainFormRect(const TMainStateStore &store);
