#pragma once

#include "platform/dshow/TransformFilter.h"

extern "C" {
#include <libavutil/avutil.h>
}

struct AVCodecContext;
struct AVCodecParameters;
struct AVFrame;
struct AVPacket;

// What our audio and video decoders share: input types are the codec
// parameters our splitters describe, samples become packets with 100 ns
// times, and every decoded frame goes to emitFrame. Damaged packets are
// skipped so the rest of the stream still plays.
class CFfmpegDecoder : public CTransformFilter {
 public:
  CFfmpegDecoder(const CLSID &clsid, std::u16string name, AVMediaType kind);
  ~CFfmpegDecoder() override;

 protected:
  HRESULT checkInputType(const CMediaType &mt) override;
  void drainOutput() override;
  void inputConnected() override;
  void breakConnect(CBasePin *pin) override;

  // Whether this decoder takes a stream with these parameters.
  virtual bool decodable(const AVCodecParameters *par) const = 0;
  // Called once the codec is open for par, to set the output format.
  virtual void codecOpened(const AVCodecParameters *par) = 0;
  // Frees what the subclass built around the codec (converters).
  virtual void codecClosed() = 0;
  virtual HRESULT emitFrame(AVFrame *frame) = 0;

  bool openCodec(const AM_MEDIA_TYPE &mt);
  void closeCodec();
  // Sends the sample's bytes and times as one packet and emits every frame it yields;
  // E_OUTOFMEMORY when memory runs out.
  HRESULT decodeSample(IMediaSample *sample);

  AVCodecContext *m_ctx = nullptr;

 private:
  // The sample's bytes and times as a packet; null when memory runs out.
  static AVPacket *packetFrom(IMediaSample *sample);
  // Sends one packet (null: drain) and emits every frame it yields.
  HRESULT decode(AVPacket *packet);

  const AVMediaType m_kind;
  AVFrame *m_frame = nullptr;
};
