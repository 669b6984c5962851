/*
 * The guard spans both message passes, so a press arriving during either returns false unhandled.
 */
#include "shell/main_window/TRemotePress.h"

bool TRemotePress::Press(qint32 button) {
  BusyGuard pressing(m_pressing);
  if (!pressing) return false;
  m_steps.ProcessMessages();
  m_steps.JumpSentence(button);
  if (button != kMiddle) m_steps.Play();
  m_steps.ProcessMessages();
  return true;
}
