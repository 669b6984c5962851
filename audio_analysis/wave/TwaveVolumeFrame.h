#pragma once

#include "audio_analysis/wave/ThrottledPump.h"
#include "audio_analysis/wave/VoiceBands.h"

#include <QtGlobal>

#include <vector>

// Folds PCM into the volume envelope of the first channel: per frame of
// FrameSize samples the number of sign changes of the high byte's distance
// from the reference (Zcr), which faint noise does not make, and, once the
// whole sound is in (Finish), how far the frame stands above the room's
// noise in the bands a voice fills (Energy; VoiceEvidence). A room's hum,
// rumble or hiss would drown the quiet ends of sentences in a plain energy.
class TwaveVolumeFrame {
 public:
  // Set by twaveHandle::BeginVolumeScan before Reset.
  qint32 SampleRate = 44100;
  qint32 Stride = 0;     // bytes per sample frame (the block align)
  qint32 Offset = 0;     // added to the sampled byte: 128 for 16-bit sound, else 0
  qint32 ByteIndex = 0;  // index of the sampled byte inside a sample frame
  qint32 FrameSize = 1024;
  qint32 Reference = 127;
  qint32 FrameCount = 0;  // frames expected; more that arrive are kept too

  // MaxZcr is raised as frames close, MaxEnergy by Finish; both start at 1.
  qint32 MaxEnergy = 1;
  qint32 MaxZcr = 1;
  qint32 LastFrame = -1;  // index of the last closed frame
  std::vector<qint32> Energy;
  std::vector<qint32> Zcr;
  // How alike each frame's spectrum is to the frame's before it
  // (FrameSteadiness::Take).
  std::vector<qint32> Steadiness;
  // Each frame's timbre, FrameTimbre::kWords entries a frame.
  std::vector<qint32> Timbre;

  void Reset();
  // Consumes size / Stride sample frames (a remainder is ignored); a frame
  // left open at the end of the block goes on with the next block. Lets the
  // user interface process messages now and then. Returns 0.
  int AddSamples(const char *data, qint64 size);
  qint32 ClosedFrames() const { return LastFrame + 1; }
  // Sets Energy and MaxEnergy from the bands of the closed frames; the
  // arrays keep those frames only.
  void Finish();

  // A stretch of a longer sound scanned by an accumulator of its own, so that
  // several stretches are scanned at once. WarmUp takes whole frames of the
  // sound just before the stretch: they set the filters and the crossings as
  // a scan of the whole sound would have them there, and leave no frame (the
  // filters forget where they started within a few thousand samples). Append
  // then puts a later stretch's frames after this one's, whose last frame
  // must be closed; Finish runs once, on the first stretch, after the last
  // Append.
  void WarmUp(const char *data, qint64 size);
  void Append(TwaveVolumeFrame &&later);

 private:
  void addRun(const uchar *first, qint64 count);
  // addRun for 16-bit samples, `low` at the first sample's low byte; a Step
  // of 0 takes the stride from Stride.
  template <int Step>
  void addWideRun(const uchar *low, qint64 count);
  void closeFrame();

  VoiceBands bands_;
  std::vector<VoiceBands::Energies> bandEnergy_;  // per frame
  qint32 zcrCount_ = 0;
  qint32 prevDiff_ = 1;
  qint32 posInFrame_ = 0;
  ThrottledPump pump_;
};
