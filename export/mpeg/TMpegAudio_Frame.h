#pragma once

#include "export/mpeg/TMPEGaudio.h"

#include <QList>

// The MPEG audio reader that also lists where every frame starts: the index
// the sentence export counts and cuts frames by.
class TMpegAudio_Frame : public TMPEGaudio {
 public:
  // Walks the frames from the first one ReadFromStream found (nothing when it
  // found none), one window per frame: each window starts where the previous
  // frame ended, so garbage between frames is skipped when a frame follows
  // within the window. Stops at the end of the audio, at the stream end or at
  // a window without an accepted frame. Only the bytes the stream holds are
  // tested, so the last frame (no header after it) is never listed.
  //
  // Each window's search replaces VbrHeader() with the one its frame carries,
  // so read GetBitRate() and GetDuration() before building the index.
  void BuildFrameIndex(QIODevice &stream);

  // Stream offsets of the listed frames, in stream order.
  const QList<qint64> &FrameOffsets() const { return frameOffsets_; }
  // Length of the last frame listed after the first; -1 when only the first
  // frame (or none) is listed.
  int LastFrameLength() const { return lastFrameLength_; }

 private:
  QList<qint64> frameOffsets_;
  int lastFrameLength_ = -1;
};

// The number of frames BuildFrameIndex lists for the stream; 0 when it holds
// no MPEG audio or cannot be read.
int CountMpegFrames(QIODevice &stream);
