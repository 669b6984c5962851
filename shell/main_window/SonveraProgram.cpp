#include "shell/main_window/SonveraProgram.h"

#include "foundation/CommandLine.h"
#include "foundation/InstanceHandOff.h"
#include "foundation/LongOperation.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TFm_Qz_messagedlg.h"
#include "foundation/TUnicIniFile.h"
#include "platform/widgets/TWindowPlacer.h"
#include "platform/win/TInstanceServer.h"
#include "platform/win/TQuitSignals.h"
#include "shell/dialogs/TFmDebug.h"
#include "shell/dialogs/TFmProg_open.h"
#include "shell/main_window/MainFormRect.h"
#include "shell/main_window/MainWindowGlobals.h"
#include "shell/main_window/ProgramCursors.h"
#include "shell/main_window/TCloseFlow.h"
#include "shell/main_window/TFmSvPlayer_Main.h"
#include "shell/main_window/TMainStateStore.h"
#include "shell/main_window/TOpenFlow.h"
#include "shell/study/TDictionaryLink.h"
#include "shell/study/TExportLink.h"
#include "shell/study/TFavouritesLink.h"
#include "shell/study/TFollowReadLink.h"
#include "shell/study/TGeneratorLink.h"
#include "shell/study/TNoteWindowLink.h"
#include "shell/study/TSrtEditorLink.h"
#include "shell/study/TSrtViewerLink.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/study/TSubtitleToolLink.h"
#include "shell/study/TUndoLink.h"
#include "shell/study/TVobSubExtractorAdapter.h"
#include "shell/study/TWaveformWindowLink.h"
#include "subtitles/TSubtitleRichText.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <optional>

namespace {

// What the hand-off before the window system found, when it ran.
std::optional<THandOffResult> earlyHandOff;

THandOffResult HandOffStep() {
  if (!earlyHandOff) return HandOffToOtherInstance();
  if (*earlyHandOff == THandOffResult::NoAnswer) ReportNoAnswer();
  return *earlyHandOff;
}

// The hourglass of long operations: the application's override cursor, which nests.
class TOverrideBusyCursor : public IBusyCursor {
 public:
  void BeginBusy() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
  void EndBusy() override { QApplication::restoreOverrideCursor(); }
};

// The start-up window: topmost, not taking input, where the main window
// will appear.
TFmProg_open *ShowStartupWindow(const TMainStateStore &store) {
  auto *window = new TFmProg_open();
  window->Prepare(LoadMainFormRect(store));
  window->setEnabled(false);
  window->show();
  window->SetStayOnTop(true);
  QCoreApplication::processEvents();
  return window;
}

}  // namespace

// Listening starts as soon as the window shows, so that a start with a file
// finds an answer even while a first-start question waits for the learner.
void ListenForHandOffs(TFmSvPlayer_Main &window) {
  TInstanceServer *server = StartHandOffListener(&window);
  qInfo().noquote() << (server ? "instance: receives hand-offs"
                               : "instance: runs beside the owner");
  if (!server) return;
  QObject::connect(server, &TInstanceServer::received, &window,
                   [&window](quint32 message, const QString &path) {
                     if (message != kHandOffMessage) return;
                     qInfo().noquote() << "hand-off:" << path;
                     // Opens once the start-up (a first-start question may wait) and
                     // the open running are done.
                     window.OpenFlow().OnWM_OpenMF_cmd(path);
                   });
}

QRect LoadMainFormRect(const TMainStateStore &store) {
  QList<QRect> screens;
  for (QScreen *screen : QGuiApplication::screens()) screens.append(screen->geometry());
  QScreen *primary = QGuiApplication::primaryScreen();
  return MendOffScreenRect(store.LoadMainFormRect(), screens,
                           primary ? primary->availableGeometry() : QRect());
}

void CloseOnQuitSignals(TFmSvPlayer_Main &window, TQuitSignals &quitSignals) {
  QObject::connect(&quitSignals, &TQuitSignals::requested, &quitSignals,
                   [window = QPointer<TFmSvPlayer_Main>(&window)](int number) {
                     qInfo().noquote() << "end requested by signal" << number;
                     // Once the window is gone, only the last settings saves' messages may wait.
                     if (window)
                       window->CloseFlow().CloseOnRequest();
                     else
                       TCloseFlow::LeaveUnattended();
                   });
}

void CreateStudyWindows(TFmSvPlayer_Main &window) {
  // Each link gets only the parts of the main window it works with.
  IStudyRun &run = window;
  IStudyLayout &layout = window;
  IStudyCommands &commands = window;
  IStudyControls &panel = window;
  IStudyFrame &frame = window;
  TStudyWindowRegistry &study = window.StudyWindows();
  study.Adopt(std::make_unique<TNoteWindowLink>(run, commands, panel, frame));
  window.CreateSubtitleBar();
  window.CreateOptionsWindow();
  study.Adopt(
      std::make_unique<TWaveformWindowLink>(run, layout, commands, WaveformCursorNumbers()));
  window.CreateDebugLog();
  study.Adopt(std::make_unique<TUndoLink>(run, commands));
  // Shown on first use.
  study.Adopt(std::make_unique<TFavouritesLink>(run, layout, commands, frame));
  study.Adopt(std::make_unique<TGeneratorLink>(run, commands, frame));
  study.Adopt(std::make_unique<TExportLink>(run, frame));
  study.Adopt(std::make_unique<TVobSubExtractorAdapter>(window.Subtitles()));
  study.Adopt(std::make_unique<TDictionaryLink>(run, layout, commands, panel, frame));
  study.Adopt(std::make_unique<TSrtViewerLink>(run, layout, commands, panel, frame));
  study.Adopt(std::make_unique<TSrtEditorLink>(run, layout, commands, panel, frame));
  study.Adopt(std::make_unique<TFollowReadLink>(run, layout, panel, frame));
  study.Adopt(std::make_unique<TSubtitleToolLink>(run, layout, commands, frame));
}

std::unique_ptr<TFmSvPlayer_Main> CreateStartupForms(
    TMainStateStore *store, QWidget *startupWindow,
    const std::function<void(TFmSvPlayer_Main &)> &onShown) {
  // Until the last step below, opens wait (a first-start question may come).
  StartupDone = false;
  // The main window and the forms it needs before it shows.
  auto window = std::make_unique<TFmSvPlayer_Main>(store);
  new TWindowPlacer(window.get());
  window->SetStartupWindow(startupWindow);
  window->CreateEarlyForms();
  // First shown as soon as it exists, so the learner sees the program start.
  window->show();
  QCoreApplication::processEvents();
  if (onShown) onShown(*window);
  // The study windows and the player window (the message box and the utility
  // form are made where they are used).
  CreateStudyWindows(*window);
  window->CreatePlayerWindow();
  // Wired once every form exists, then shown again in its final layout.
  window->afterAllformCreate();
  window->show();
  QApplication::restoreOverrideCursor();
  QCoreApplication::processEvents();
  StartupDone = true;
  return window;
}

int HandOffBeforeWindows(int argc, char *argv[]) {
  constexpr int kGoOn = -1;
  // The launcher found the owner not answering: the message is all that is left.
  if (qEnvironmentVariable(kLauncherHandOffVariable) == QLatin1String(kLauncherNoAnswer)) {
    qunsetenv(kLauncherHandOffVariable);
    earlyHandOff = THandOffResult::NoAnswer;
    return kGoOn;
  }
  earlyHandOff = HandOffFromArguments(QByteArrayList(argv + 1, argv + argc));
  return earlyHandOff == THandOffResult::HandedOver ? 0 : kGoOn;
}

int RunSonvera(QApplication &app, const QByteArrayList &arguments) {
  QElapsedTimer startTick;
  startTick.start();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  TQzMessageDialogPresenter messageBox;
  SetMessageBoxPresenter(&messageBox);
  TOverrideBusyCursor busyCursor;
  SetBusyCursor(&busyCursor);
  // The subtitle handles read ".rtf" files and write LRC-in-rich-text
  // documents through the rich-text layer above them.
  TSubtitleRichText subtitleRichText;
  SetSubtitleRichText(&subtitleRichText);

  if (const QString message = InvalidUtf8ArgumentMessage(arguments); !message.isEmpty()) {
    QApplication::restoreOverrideCursor();
    qWarning().noquote() << message;
    QzMessageBox(message);
    return 1;
  }
  // Relative paths on the command line refer to the folder the user started
  // in, which InitProgramPaths leaves for the program folder.
  SetProcessCommandLine(ParseCommandLine(app.arguments().mid(1), QDir::currentPath()));
  // The program's folders, then a running instance may take the media over.
  const auto leave = [](int code) {
    QApplication::restoreOverrideCursor();
    return code;
  };
  if (!InitProgramPaths()) return leave(1);
  switch (HandOffStep()) {
    case THandOffResult::RunHere:
      break;
    case THandOffResult::HandedOver:
      return leave(0);
    case THandOffResult::NoAnswer:
      return leave(1);
  }
  app.setApplicationName(QStringLiteral("Sonvera"));
  QCoreApplication::processEvents();
  // The filter manager is made by the player window when a disc file needs it.
  TMainStateStore store(SetsUniIniFile, true);
  // A logout from here on, even while a first-start question waits, closes the
  // program as Exit does once its window shows; until then the request waits.
  TQuitSignals quitSignals;
  if (!quitSignals.Install()) qWarning().noquote() << "end requests: no signal handlers";
  TFmProg_open *startupWindow = ShowStartupWindow(store);
  // Every form, from the main window to its second showing.
  std::unique_ptr<TFmSvPlayer_Main> window =
      CreateStartupForms(&store, startupWindow, [&quitSignals](TFmSvPlayer_Main &shown) {
        CloseOnQuitSignals(shown, quitSignals);
        ListenForHandOffs(shown);
      });
  // The media named on the command line opens once the window is up.
  window->OpenFlow().afterAllfmCr_cmd_openMediaFF();
  if (kDebugSwitch)
    window->ShowStatusCaption(QString::number(startTick.elapsed()) + QStringLiteral(" ms"));
  const int result = app.exec();
  window.reset();
  SaveAllIniFiles();
  return result;
}
