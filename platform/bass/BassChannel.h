#pragma once

#include "platform/bass/Bass.h"

#include <mutex>
#include <vector>

// One stream of the library: delivers 16-bit interleaved PCM and keeps its
// position in frames (one sample per channel) of its source's timeline.
// Callers hold mutex() around every call; a tempo stream locks its source itself.
// Lock order: the output's mutex (BassOutput), then a tempo stream's, then its
// source's; the output's device callback takes none.
class BassChannel {
 public:
  BassChannel(int rate, int channels, quint32 flags);
  virtual ~BassChannel();
  BassChannel(const BassChannel &) = delete;
  BassChannel &operator=(const BassChannel &) = delete;

  int rate() const { return rate_; }
  int channels() const { return channels_; }
  quint32 flags() const { return flags_; }
  bool endReached() const { return endRaised_; }
  bool decodeOnly() const { return (flags_ & BASS_STREAM_DECODE) != 0; }
  qint64 bytesPerFrame() const { return qint64(channels_) * 2; }
  std::recursive_mutex &mutex() { return mutex_; }

  virtual qint64 lengthFrames() const = 0;
  // The frame the next read delivers.
  virtual qint64 positionFrames() const = 0;
  // False (position unchanged) when frame lies outside 0..length.
  virtual bool seekFrames(qint64 frame) = 0;
  // Source frames per delivered frame.
  virtual double tempoFactor() const { return 1.0; }
  virtual bool setTempoPercent(float) { return false; }
  virtual bool tempoPercent(float *) const { return false; }
  virtual qint64 filePosition(quint32 mode) const;
  // The stop hold (not in BASS; see BASS_ChannelSetStopHold): frame is in
  // source frames, -1 clears. Channels without one refuse it.
  virtual bool setStopHold(qint64) { return false; }
  // Plays on past a stop that was reached.
  virtual void releaseStopHold() {}
  // The sound ended at the stop: reads deliver nothing, and that is no end.
  virtual bool holding() const { return false; }

  // Reads up to frames frames; fewer only at the end or at a held stop. Raises
  // the end syncs once when the end is reached; a seek re-arms them.
  qint64 readFrames(qint16 *out, qint64 frames);
  void rearmEnd() { endRaised_ = false; }

  HSYNC addSync(HSYNC id, quint32 type, SYNCPROC proc, void *user);
  void setHandle(quint32 handle) { handle_ = handle; }
  quint32 handle() const { return handle_; }

 protected:
  virtual qint64 read(qint16 *out, qint64 frames) = 0;
  void setFormat(int rate, int channels) {
    rate_ = rate;
    channels_ = channels;
  }

 private:
  struct Sync {
    HSYNC id;
    SYNCPROC proc;
    void *user;
  };

  int rate_;
  int channels_;
  quint32 flags_;
  quint32 handle_ = 0;
  bool endRaised_ = false;
  std::vector<Sync> endSyncs_;
  std::recursive_mutex mutex_;
};
