#include "playback/player/TwaitCheck_repSent.h"

#include "playback/player/Tmp_base.h"

void TwaitCheck_repSent::Snapshot() {
  m_repeatMode = m_player.RepeatMode;
  m_repeatsLeft = m_player.RepeatsLeft;
  m_sectionA = m_player.SectionA;
  m_waveLoop = m_player.WaveLoop;
}

bool TwaitCheck_repSent::StillValid() {
  return m_player.RepeatMode == m_repeatMode && m_player.RepeatsLeft == m_repeatsLeft &&
         m_player.SectionA == m_sectionA && m_player.WaveLoop == m_waveLoop;
}
