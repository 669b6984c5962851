#pragma once

#include "playback/engines/TFmMPlayer_Dx.h"
#include "playback/player/PlayerFakes.h"
#include "playback/player/Tmp_base.h"

#include <QString>
#include <QStringList>

#include <memory>

// A real player on either engine (kEngineDirectShow or kEngineBass) with a fake host, for the
// tests that listen through SDL's disk driver. Make it inside the DiskAudio scope: going, it
// closes the media and, for BASS, the sound device.
class EnginePlayer {
 public:
  explicit EnginePlayer(quint8 engine);
  ~EnginePlayer();
  EnginePlayer(const EnginePlayer &) = delete;
  EnginePlayer &operator=(const EnginePlayer &) = delete;

  Tmp_base &Player() { return m_player; }
  // Opens the media ready to play, not rewinding at its end; false when it did not open.
  bool Open(const QString &media);

 private:
  quint8 m_engine;
  QStringList m_log;
  FakeHost m_host{m_log};
  Tmp_base m_player;
  std::unique_ptr<TFmMPlayer_Dx> m_dx;
};
