#include "shell/main_window/TFmSvPlayer_Main.h"

#include <QCoreApplication>

// Captions show the text as it is: Qt titles are Unicode, so no code-page
// round trip is needed.
void TFmSvPlayer_Main::ShowStatusCaption(const QString &text) { setWindowTitle(text); }

void TFmSvPlayer_Main::ShowStatusStep(const QString &text, bool pump) {
  ShowStatusCaption(text);
  if (pump) QCoreApplication::processEvents();
}
