#pragma once

#include "platform/bass/BassChannel.h"
#include "platform/bass/BassIndexCache.h"
#include "platform/filters/SwrInputShape.h"

#include <memory>
#include <vector>

class BassByteSource;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;

// A decoding stream over FFmpeg. Opening indexes every packet of the audio
// track (file offset, first sample), which gives the exact length, sample-exact
// seeks and the file offset of the frame that holds any sample. The index of a
// long file is kept (BassIndexCache), so opening it again does not scan it.
class BassDecodeStream : public BassChannel {
 public:
  // nullptr when the bytes hold no decodable audio track.
  static std::unique_ptr<BassDecodeStream> open(std::unique_ptr<BassByteSource> source,
                                                quint32 flags);
  ~BassDecodeStream() override;

  qint64 lengthFrames() const override { return lengthFrames_; }
  qint64 positionFrames() const override { return nextFrame_; }
  bool seekFrames(qint64 frame) override;
  qint64 filePosition(quint32 mode) const override;
  // Whether the sound read after a seek is, sample for sample, the sound read
  // there from the start: MPEG audio, whose decoder keeps nothing of a frame
  // older than the frames a seek decodes ahead of its target.
  bool seeksExactly() const;

 protected:
  qint64 read(qint16 *out, qint64 frames) override;

 private:
  using Packet = BassIndexCache::Packet;

  BassDecodeStream(int rate, int channels, quint32 flags);
  bool openInput(std::unique_ptr<BassByteSource> source);
  bool openDecoder();
  bool prescan();
  bool scanPackets(BassIndexCache::Index *index);
  void dropUndecodableTail(std::vector<Packet> &packets, qint64 &samples);
  bool decodeMore();
  void takeFrame();
  void appendSamples(const qint16 *samples, qint64 firstFrame, qint64 frames);
  qint64 packetAtSample(qint64 sample) const;
  qint64 packetAtPos(qint64 pos) const;

  std::unique_ptr<BassByteSource> source_;
  AVIOContext *io_ = nullptr;
  AVFormatContext *format_ = nullptr;
  AVCodecContext *codec_ = nullptr;
  SwrContext *resampler_ = nullptr;
  SwrInputShape resamplerInput_;  // what resampler_ was set up for
  AVPacket *packet_ = nullptr;
  AVFrame *frame_ = nullptr;
  int streamIndex_ = -1;

  std::vector<Packet> packets_;
  qint64 startSkip_ = 0;     // encoder delay, in samples
  qint64 lengthFrames_ = 0;  // after delay and padding are cut
  qint64 dataOffset_ = 0;

  qint64 nextFrame_ = 0;     // output timeline
  qint64 decodeSample_ = 0;  // decoder timeline of the next decoded sample
  bool flushing_ = false;
  bool finished_ = false;
  std::vector<qint16> fifo_;  // frames from nextFrame_ on
  size_t fifoRead_ = 0;       // in samples
  std::vector<qint16> convert_;
};
