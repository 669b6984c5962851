/*
 * Copies four repeat values when the wait starts and compares them after every message pump; one
 * difference abandons the pause.
 */
#include "playback/player/TwaitCheck_repSent.h"

#include "playback/player/Tmp_base.h"

void TwaitCheck_repSent::Snapshot() {
  m_repeatMode = m_player.Repeat().RepeatMode;
  // The section end lowers this before waiting, so its own decrement doesn't count as a change.
  m_repeatsLeft = m_player.Repeat().RepeatsLeft;
  m_sectionA = m_player.Repeat().SectionA;
  m_waveLoop = m_player.Repeat().WaveLoop;
}

bool TwaitCheck_repSent::StillValid() {
  return m_player.Repeat().RepeatMode == m_repeatMode &&
         m_player.Repeat().RepeatsLeft == m_repeatsLeft &&
         m_player.Repeat().SectionA == m_sectionA && m_player.Repeat().WaveLoop == m_waveLoop;
}
