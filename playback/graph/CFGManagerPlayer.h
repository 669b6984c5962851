#pragma once

#include "playback/graph/CFGManagerCustom.h"

// The player's builder: the tables plus the video renderer the settings name,
// the subtitle render filter ranked just above that renderer, and the audio
// device the settings prefer.
class CFGManagerPlayer : public CFGManagerCustom {
 public:
  CFGManagerPlayer(const QString &programFolder, const TGnF_appsettings &settings);

  uint64_t VideoMerit() const { return m_videoMerit; }
  uint64_t AudioMerit() const { return m_audioMerit; }

 private:
  void addVideoRenderer();
  void addPreferredAudioRenderer();
  uint64_t m_videoMerit;
  uint64_t m_audioMerit;
};
