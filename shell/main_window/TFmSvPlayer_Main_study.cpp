/*
 * Thin main-window calls. The study-window registry can keep a command disabled even when the
 * caller asks to enable it, and names without an action are skipped.
 */
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "shell/main_window/ProgramCursors.h"
#include "shell/study/TStudyWindowRegistry.h"

#include <QAction>

void TFmSvPlayer_Main::RefreshStudyCommands() { m_study->Refresh(); }

void TFmSvPlayer_Main::EnableCommand(const char *name, bool on) {
  const QString key = QLatin1String(name);
  if (QAction *action = Action(key)) action->setEnabled(on && !m_study->CommandWaits(key));
}

QList<int> TFmSvPlayer_Main::WaveformCursors() const { return WaveformCursorNumbers(); }
