#include "foundation/CommandLine.h"
#include "foundation/InstanceHandOff.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TFm_Qz_messagedlg.h"
#include "platform/win/InstanceChannel.h"
#include "platform/win/ProfileStore.h"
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

  // Relative paths on the command line refer to the folder the user started
  // in, which InitProgramPaths leaves for the program folder.
  SetProcessCommandLine(ParseCommandLine(app.arguments().mid(1), QDir::currentPath()));
  if (!InitProgramPaths()) return 1;
  if (HandOffToOtherInstance()) return 0;

  QMainWindow window;
  window.setObjectName("TFmSvPlayer_Main");
  window.setWindowTitle("Sonvera");
  auto *status = new QLabel(CmdLineMediaFile(), &window);
  status->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(status);
  window.resize(800, 500);

  if (TInstanceServer *server = StartHandOffListener(&window)) {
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
