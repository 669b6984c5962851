#include "foundation/CommandLine.h"
#include "foundation/InstanceHandOff.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TFm_Qz_messagedlg.h"
#include "platform/win/ProfileStore.h"
#include "platform/win/TInstanceServer.h"
#include "subtitles/TSubtitleRichText.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[]) {
  // Windows are placed at screen positions, which only X11 allows: run on
  // XWayland under a Wayland session.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  app.setApplicationName("Sonvera");
  TQzMessageDialogPresenter messageBox;
  SetMessageBoxPresenter(&messageBox);
  // The subtitle handles read ".rtf" files and write LRC-in-rich-text
  // documents through the rich-text layer above them.
  TSubtitleRichText subtitleRichText;
  SetSubtitleRichText(&subtitleRichText);

  // QApplication has taken its own options out of argv; the rest are ours.
  const QByteArrayList arguments(argv + 1, argv + argc);
  if (const QString message = InvalidUtf8ArgumentMessage(arguments); !message.isEmpty()) {
    qWarning().noquote() << message;
    QzMessageBox(message);
    return 1;
  }
  // Relative paths on the command line refer to the folder the user started
  // in, which InitProgramPaths leaves for the program folder.
  SetProcessCommandLine(ParseCommandLine(app.arguments().mid(1), QDir::currentPath()));
  if (!InitProgramPaths()) return 1;
  switch (HandOffToOtherInstance()) {
    case THandOffResult::RunHere:
      break;
    case THandOffResult::HandedOver:
      return 0;
    case THandOffResult::NoAnswer:
      return 1;
  }

  QMainWindow window;
  window.setObjectName("TFmSvPlayer_Main");
  window.setWindowTitle("Sonvera");
  auto *status = new QLabel(CmdLineMediaFile(), &window);
  status->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(status);
  window.resize(800, 500);

  TInstanceServer *server = StartHandOffListener(&window);
  qInfo().noquote() << (server ? "instance: receives hand-offs"
                               : "instance: runs beside the owner");
  if (server) {
    QObject::connect(server, &TInstanceServer::received, &window,
                     [&window, status](quint32 message, const QString &path) {
                       if (message != kHandOffMessage) return;
                       qInfo().noquote() << "hand-off:" << path;
                       status->setText(path);
                       window.raise();
                       window.activateWindow();
                     });
  }
  window.show();
  const int result = app.exec();
  ProfileStore::flushAll();
  return result;
}
