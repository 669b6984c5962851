#pragma once

#include "platform/bass/BassChannel.h"

#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

// Tempo change without pitch change over a decoding stream (SoundTouch).
// Positions and the length are those of the source; the position counts the
// source frames that the delivered output stands for, so samples still inside
// SoundTouch are not counted as played. At tempo 0 % the source passes through.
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

 protected:
  qint64 read(qint16 *out, qint64 frames) override;

 private:
  BassTempoStream(std::shared_ptr<BassChannel> source, quint32 flags);
  qint64 receive(qint16 *out, qint64 frames);
  bool feed();

  std::shared_ptr<BassChannel> source_;
  std::unique_ptr<soundtouch::SoundTouch> touch_;
  double percent_ = 0;
  double position_ = 0;  // source frames
  bool sourceDone_ = false;
  std::vector<qint16> pcm_;
  std::vector<float> samples_;
};
