#pragma once

#include "platform/filters/FfmpegDecoder.h"
#include "platform/filters/SwrInputShape.h"

#include <vector>

struct SwrContext;

// Decodes any audio stream our splitters describe into interleaved 16-bit PCM:
// at most two channels, more mixed down, unless the peer connects to the
// second type offered, every channel of the source as it holds them (the sound
// analysis reads a film's centre, where its voice is, apart). Output samples
// carry media times; audio before the segment start (the seek target) is cut
// off exactly.
// Samples are counted from a timed frame on; where packets are missing, the
// gap up to the next frame's time goes out as silence.
class CFfmpegAudioDecoder final : public CFfmpegDecoder {
 public:
  explicit CFfmpegAudioDecoder(const CLSID &clsid, std::u16string name = u"Audio Decoder");
  ~CFfmpegAudioDecoder() override;

  // The output's channels are the type the peer connected to.
  HRESULT completeConnect(CBasePin *pin, IPin *peer) override;

 protected:
  HRESULT getOutputType(int index, CMediaType *mt) override;
  HRESULT transform(IMediaSample *sample) override;
  void resetStream() override;
  bool decodable(const AVCodecParameters *par) const override;
  void codecOpened(const AVCodecParameters *par) override;
  void codecClosed() override;
  HRESULT emitFrame(AVFrame *frame) override;

 private:
  // Silence from the next output sample's time up to `until`.
  HRESULT deliverSilence(int64_t until);
  // n frames of converted PCM at the next output sample's time, but those before the segment
  // start; the time moves on past them.
  HRESULT deliver(const uint8_t *pcm, int n);
  void countFrom(int64_t time);
  // The media time of the next output sample.
  int64_t nextTime() const;
  // The channels of the stream the input delivers: one chosen since the input
  // was connected (another language of a film) comes with its first sample,
  // so its type is asked of the peer.
  int deliveredChannels() const;

  SwrContext *m_swr = nullptr;
  SwrInputShape m_swrInput;  // what m_swr was set up for
  int m_outRate = 0;
  int m_sourceChannels = 0;  // of the stream the input was connected for
  int m_outChannels = 0;     // as the output is connected
  // The output's samples are counted from a timed frame's media time, and
  // each one's time is read off the count: times rounded frame by frame
  // would drift from the frames' own by a few milliseconds an hour, and
  // after hours pass for a gap.
  int64_t m_countFrom = -1;  // -1 until a timed frame
  int64_t m_counted = 0;     // samples out since
  // How far the frames' clock moved at jumps taken for a damaged or reset
  // clock: later gaps are measured against the new clock, while the output's
  // times go on without a jump.
  int64_t m_clockShift = 0;
  bool m_segmentStarted = false;  // a sample of the current segment went out
  std::vector<int16_t> m_pcm;     // converted frame
};
