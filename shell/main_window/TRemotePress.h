#pragma once

#include "foundation/BusyGuard.h"

#include <QtGlobal>

#include <functional>

// One press in the remote-control panel: the left button plays the next
// sentence, the right the previous one, the middle toggles the pause without
// starting playback. Messages are processed before and after, so a second
// press can arrive meanwhile: it is ignored. Main thread only.
class TRemotePress {
 public:
  static constexpr qint32 kLeft = 0;    // next sentence
  static constexpr qint32 kRight = 1;   // previous sentence
  static constexpr qint32 kMiddle = 2;  // pause toggle

  struct Steps {
    std::function<void()> ProcessMessages;
    std::function<void(qint32 button)> JumpSentence;
    std::function<void()> Play;
  };

  explicit TRemotePress(Steps steps) : m_steps(std::move(steps)) {}

  // False when the press was ignored because an earlier one is being handled.
  bool Press(qint32 button);

 private:
  Steps m_steps;
  BusyFlag m_pressing;
};
