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
// gap up to the next frame's time goes out as silence. An empty sample from a
// stop to the next packet's time (a source's mark that the stream goes on past
// its stop) has the stream end at that stop: a gap before it ends in silence
// up to the stop, as before any later frame.
class CFfmpegAudioDecoder final : public CFfmpegDecoder {
 public:
  // A jump longer than this is taken for a damaged or reset clock, not lost
  // sound: filling it would sound minutes of silence, so the samples keep counting.
  static constexpr int64_t kMostGap100ns = 60 * 10000000LL;

  explicit CFfmpegAudioDecoder(const CLSID &clsid, std::u16string name = u"Audio Decoder");
  ~CFfmpegAudioDecoder() override;

  // The output's channels are the type the peer connected to.
  HRESULT completeConnect(CBasePin *pin, IPin *peer) override;

 protected:
  HRESULT getOutputType(int index, CMediaType *mt) override;
  HRESULT transform(IMediaSample *sample) override;
  void drainOutput() override;
  void resetStream() override;
  bool decodable(const AVCodecParameters *par) const override;
  void codecOpened(const AVCodecParameters *par) override;
  void codecClosed() override;
  HRESULT emitFrame(AVFrame *frame) override;

 private:
  // Where a frame stamped `timed` goes: silence before it when packets are
  // missing (up to `until` when that comes first), or the clock's jump taken up.
  HRESULT placeAt(int64_t timed, int64_t until);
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
  // The stop the stream ends at, and its next packet's time, when the source
  // marked that it goes on past the stop; -1 without a mark.
  int64_t m_endsAt = -1;
  int64_t m_nextAfterEnd = -1;
  std::vector<int16_t> m_pcm;  // converted frame
};
