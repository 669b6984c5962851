#pragma once

#include "platform/bass/BassChannel.h"
#include "platform/filters/StopFade.h"

#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

// Tempo change without pitch change over a decoding stream (SoundTouch).
// Positions and the length are those of the source; the position counts the
// source frames that the delivered output stands for, plus SoundTouch's lead
// (what is heard runs ahead of that count), never past what was fed. At tempo
// 0 % the source passes through.
//
// A stop hold ends the sound exactly at a source frame: SoundTouch is fed the
// source up to it and then the sound before it played backwards (never the
// sound past it), the output ends with the frame that plays the stop's last
// source frame (the frames a faster tempo skipped there follow at their own
// speed), the last few milliseconds heard play back fading out (the position
// reads the stop once that fade is out), and the stream delivers nothing
// (without ending) until released or sought. Released, it
// goes on from the stop, fading in. The source's end is met the same way (no
// fade, and the stream ends): SoundTouch's own flush pads the source with
// silence, which slowed sound lets through as a gap before its last moments.
class BassTempoStream : public BassChannel {
 public:
  // nullptr when SoundTouch cannot take the source's format.
  static std::unique_ptr<BassTempoStream> create(std::shared_ptr<BassChannel> source,
                                                 quint32 flags);
  ~BassTempoStream() override;

  BassChannel &source() { return *source_; }
  qint64 lengthFrames() const override;
  qint64 positionFrames() const override;
  bool seekFrames(qint64 frame) override;
  double tempoFactor() const override { return 1.0 + percent_ / 100.0; }
  bool setTempoPercent(float percent) override;
  bool tempoPercent(float *percent) const override;
  qint64 filePosition(quint32 mode) const override;
  bool setStopHold(qint64 frame) override;
  void releaseStopHold() override;
  bool holding() const override { return hold_ == Hold::Held; }

 protected:
  qint64 read(qint16 *out, qint64 frames) override;

 private:
  enum class Hold {
    None,    // no stop
    Armed,   // the source is not fed up to the stop yet
    Cut,     // fed up to it; output still runs up to its count
    Fading,  // the fade plays
    Held,    // silence until released or sought
  };

  BassTempoStream(std::shared_ptr<BassChannel> source, quint32 flags);
  qint64 receive(qint16 *out, qint64 frames);
  bool feed();
  // The sound up to the source frame before `end` (a stop, or the source's end).
  void makeTail(qint64 end);
  qint64 fromTail(qint16 *out, qint64 frames);
  bool stopReached(bool shortOfFrames) const;
  // Source frames, never past an armed stop; remembered for the padding.
  qint64 readSource(qint16 *out, qint64 frames);
  qint64 soundUpToStop(qint16 *out, qint64 frames);
  qint64 outputTo(qint64 frame) const;
  void release();

  std::shared_ptr<BassChannel> source_;
  std::unique_ptr<soundtouch::SoundTouch> touch_;
  double percent_ = 0;
  double leadFrames_ = 0;
  double position_ = 0;    // source frames the delivered output stands for
  qint64 startFrame_ = 0;  // where the stream was last sought to
  qint64 fedFrame_ = 0;    // the next source frame to take
  bool sourceDone_ = false;
  qint64 holdFrame_ = -1;  // the stop, source frames
  Hold hold_ = Hold::None;
  std::vector<qint16> fedRecently_;  // the last source frames taken, oldest first
  StopFade fade_;
  std::vector<qint16> pcm_;
  std::vector<float> samples_;
  std::vector<int16_t>
      tail_;             // the sound up to the stop or the end, made when the source reaches it
  qint64 tailAt_ = 0;    // frames of it delivered
  double tailLast_ = 0;  // the position once it is delivered
  bool ending_ = false;  // the tail is the source's end
};
