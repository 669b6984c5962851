#include "foundation/HeapReuse.h"
#include "shell/main_window/SonveraProgram.h"

#include <QApplication>

int main(int argc, char *argv[]) {
  KeepFreedMemoryForReuse();
  // Windows are placed at screen positions, which only X11 allows: run on
  // XWayland under a Wayland session.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "xcb");
  // A start that only hands its file to the running program ends here.
  if (const int code = HandOffBeforeWindows(argc, argv); code >= 0) return code;
  QApplication app(argc, argv);
  // QApplication has taken its own options out of argv; the rest are ours.
  return RunSonvera(app, QByteArrayList(argv + 1, argv + argc));
}
