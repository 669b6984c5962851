#pragma once

#include "platform/filters/FfmpegDecoder.h"

struct SwsContext;

// Decodes any video stream our splitters describe into top-down 32-bit RGB
// frames (VIDEOINFOHEADER with a negative height). Frames that end before the
// segment start (the seek target) are decoded for their references only.
class CFfmpegVideoDecoder final : public CFfmpegDecoder {
 public:
  explicit CFfmpegVideoDecoder(const CLSID &clsid, std::u16string name = u"Video Decoder");
  ~CFfmpegVideoDecoder() override;

 protected:
  HRESULT getOutputType(int index, CMediaType *mt) override;
  HRESULT transform(IMediaSample *sample) override;
  void resetStream() override;
  bool decodable(const AVCodecParameters *par) const override;
  void codecOpened(const AVCodecParameters *par) override;
  void codecClosed() override;
  HRESULT emitFrame(AVFrame *frame) override;

 private:
  SwsContext *m_sws = nullptr;
  int m_width = 0;
  int m_height = 0;
  REFERENCE_TIME m_frameDuration = 400000;  // 25 fps until the stream says otherwise
};
