#pragma once

#include "audio_analysis/wave/twaveHandle.h"

#include <initializer_list>

// A volume envelope built frame by frame for the cutter tests: loud frames
// alternate between two energies (so each loud stretch has local maxima) and
// cross zero 20 times; quiet frames have energy 100 and no crossing.
struct EnvelopePiece {
  qint32 frames;
  bool loud;
};

inline void FillEnvelope(twaveHandle &h, std::initializer_list<EnvelopePiece> pieces,
                         qint32 quietEnergy = 100) {
  h.SampleRate = 44100;
  h.Energy.clear();
  h.Zcr.clear();
  for (const EnvelopePiece &piece : pieces) {
    for (qint32 i = 0; i < piece.frames; ++i) {
      h.Energy.push_back(piece.loud ? (i % 2 ? 900000 : 1000000) : quietEnergy);
      h.Zcr.push_back(piece.loud ? 20 : 0);
    }
  }
  h.FrameCount = static_cast<qint32>(h.Energy.size());
  h.MaxEnergy = 1000000;
  h.MaxZcr = 20;
}
