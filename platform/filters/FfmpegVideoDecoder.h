#pragma once

#include "platform/dshow/TransformFilter.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// Decodes any video stream our splitters describe into top-down 32-bit RGB
// frames (VIDEOINFOHEADER with a negative height). Frames that end before the
// segment start (the seek target) are decoded for their references only.
class CFfmpegVideoDecoder final : public CTransformFilter {
 public:
  explicit CFfmpegVideoDecoder(const CLSID &clsid, std::u16string name = u"Video Decoder");
  ~CFfmpegVideoDecoder() override;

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
  SwsContext *m_sws = nullptr;
  AVFrame *m_frame = nullptr;
  int m_width = 0;
  int m_height = 0;
  REFERENCE_TIME m_frameDuration = 400000;  // 25 fps until the stream says otherwise
};
