#include "shell/main_window/TRemotePress.h"

#include <QScopedValueRollback>

bool TRemotePress::Press(qint32 button) {
  if (m_marker == kBusy) return false;
  QScopedValueRollback<qint32> marker(m_marker, kBusy);
  m_steps.ProcessMessages();
  m_steps.JumpSentence(button);
  if (button != kMiddle) m_steps.Play();
  m_steps.ProcessMessages();
  return true;
}
