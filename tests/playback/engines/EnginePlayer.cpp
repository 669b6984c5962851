/*
 * Sets up a player on the chosen engine, opens media on it and takes both down in order.
 */
#include "EnginePlayer.h"

#include "playback/engines/BassLoader.h"
#include "playback/engines/Tmp_base_fun_Bass.h"

EnginePlayer::EnginePlayer(quint8 engine)
    : m_engine(engine), m_player([](quint8 kind, Tmp_base &owner) -> std::unique_ptr<Tmp_base_fun> {
        // Only BASS is made here; for the other engine m_dx is built on the player instead.
        if (kind == kEngineBass) return std::make_unique<Tmp_base_fun_Bass>(owner);
        return nullptr;
      }) {
  m_host.Attach(m_player);
  if (engine == kEngineBass)
    m_player.SetEngine(kEngineBass);
  else
    m_dx = std::make_unique<TFmMPlayer_Dx>(m_player);
}

EnginePlayer::~EnginePlayer() {
  m_player.SetLocked(true);
  m_player.Close();
  // m_dx was built on m_player, so it goes while the player still exists.
  m_dx.reset();
  if (m_engine == kEngineBass) BassShutdown();
}

bool EnginePlayer::Open(const QString &media) {
  if (m_player.OpenFile(media) < 0) return false;
  m_player.GetDuration();
  m_player.SetOpenPhase(TOpenPhase::Ready);
  m_player.SetAutoRewind(false);
  return true;
}
