#pragma once

#include "playback/player/TwaitCheck_base.h"

// The pause between two plays of a section: abandoned when the learner changes
// the repeat mode, the plays left, the section start or the waveform loop.
class TwaitCheck_repSent : public TwaitCheck_base {
 public:
  using TwaitCheck_base::TwaitCheck_base;

 protected:
  void Snapshot() override;
  bool StillValid() override;

 private:
  quint8 m_repeatMode = 0;
  qint32 m_repeatsLeft = 0;
  qint32 m_sectionA = 0;
  bool m_waveLoop = false;
};
