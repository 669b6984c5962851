#pragma once

#include "platform/dshow/TransformFilter.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// Decodes any audio stream our splitters describe into interleaved 16-bit PCM
// (at most two channels: more are mixed down). Output samples carry media
// times; audio before the segment start (the seek target) is cut off exactly.
class CFfmpegAudioDecoder final : public CTransformFilter {
 public:
  explicit CFfmpegAudioDecoder(const CLSID &clsid, std::u16string name = u"Audio Decoder");
  ~CFfmpegAudioDecoder() override;

 protected:
  HRESULT checkInputType(const CMediaType &mt) override;
  HRESULT getOutputType(int index, CMediaType *mt) override;
  HRESULT transform(IMediaSample *sample) override;
  void drainOutput() override;
  void resetStream() override;
  void inputConnected() override;
  void breakConnect(CBasePin *pin) override;

 private:
  bool openCodec(const AM_MEDIA_TYPE &mt);
  void closeCodec();
  HRESULT decode(AVPacket *packet);
  HRESULT emitFrame(AVFrame *frame);

  AVCodecContext *m_ctx = nullptr;
  SwrContext *m_swr = nullptr;
  AVFrame *m_frame = nullptr;
  int m_outRate = 0;
  int m_outChannels = 0;
  int64_t m_nextTime = -1;        // media time of the next output sample; -1 until a timed frame
  bool m_segmentStarted = false;  // a sample of the current segment went out
};
