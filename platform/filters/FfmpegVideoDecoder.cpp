#include "platform/filters/FfmpegVideoDecoder.h"

#include "platform/dshow/MediaSample.h"
#include "platform/filters/CodecFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <vector>

namespace {
constexpr int kMaxSide = 8192;

bool decodable(const AVCodecParameters *par) {
  return par->codec_type == AVMEDIA_TYPE_VIDEO && avcodec_find_decoder(par->codec_id) &&
         par->width > 0 && par->height > 0 && par->width <= kMaxSide && par->height <= kMaxSide;
}
}  // namespace

CFfmpegVideoDecoder::CFfmpegVideoDecoder(const CLSID &clsid, std::u16string name)
    : CTransformFilter(clsid, std::move(name)), m_frame(av_frame_alloc()) {}

CFfmpegVideoDecoder::~CFfmpegVideoDecoder() {
  closeCodec();
  av_frame_free(&m_frame);
}

HRESULT CFfmpegVideoDecoder::checkInputType(const CMediaType &mt) {
  if (!(mt.majortype == MEDIATYPE_Video)) return VFW_E_TYPE_NOT_ACCEPTED;
  CodecFormat::ScopedParameters p;
  if (!p.par || !CodecFormat::readParameters(mt, p.par) || !decodable(p.par))
    return VFW_E_TYPE_NOT_ACCEPTED;
  return S_OK;
}

HRESULT CFfmpegVideoDecoder::getOutputType(int index, CMediaType *mt) {
  if (index != 0 || !m_ctx) return S_FALSE;
  CMediaType out;
  out.majortype = MEDIATYPE_Video;
  out.subtype = MEDIASUBTYPE_RGB32;
  out.bFixedSizeSamples = true;
  VIDEOINFOHEADER vih{};
  vih.rcSource = {0, 0, m_width, m_height};
  vih.rcTarget = vih.rcSource;
  vih.AvgTimePerFrame = m_frameDuration;
  vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  vih.bmiHeader.biWidth = m_width;
  vih.bmiHeader.biHeight = -m_height;  // top-down rows
  vih.bmiHeader.biPlanes = 1;
  vih.bmiHeader.biBitCount = 32;
  vih.bmiHeader.biSizeImage = uint32_t(m_width) * uint32_t(m_height) * 4;
  out.lSampleSize = vih.bmiHeader.biSizeImage;
  out.setFormat(FORMAT_VideoInfo, &vih, sizeof vih);
  *mt = out;
  return S_OK;
}

void CFfmpegVideoDecoder::inputConnected() { openCodec(m_in->mediaType()); }

void CFfmpegVideoDecoder::breakConnect(CBasePin *pin) {
  if (pin == m_in) closeCodec();
}

bool CFfmpegVideoDecoder::openCodec(const AM_MEDIA_TYPE &mt) {
  closeCodec();
  CodecFormat::ScopedParameters p;
  if (!p.par || !CodecFormat::readParameters(mt, p.par) || !decodable(p.par)) return false;
  m_ctx = CodecFormat::openDecoder(p.par, 2);
  if (!m_ctx) {
    closeCodec();
    return false;
  }
  m_width = p.par->width;
  m_height = p.par->height;
  return true;
}

void CFfmpegVideoDecoder::closeCodec() {
  avcodec_free_context(&m_ctx);
  sws_freeContext(m_sws);
  m_sws = nullptr;
}

void CFfmpegVideoDecoder::resetStream() {
  if (m_ctx) avcodec_flush_buffers(m_ctx);
}

HRESULT CFfmpegVideoDecoder::transform(IMediaSample *sample) {
  if (!m_ctx) return S_OK;
  uint8_t *data = nullptr;
  sample->GetPointer(&data);
  const LONG len = sample->GetActualDataLength();
  AVPacket *pkt = av_packet_alloc();
  if (!pkt || av_new_packet(pkt, len) < 0) {
    av_packet_free(&pkt);
    return E_OUTOFMEMORY;
  }
  std::copy(data, data + len, pkt->data);
  REFERENCE_TIME start = 0, stop = 0;
  if (SUCCEEDED(sample->GetTime(&start, &stop))) {
    pkt->pts = start;
    pkt->duration = stop - start;
    if (stop - start > 1) m_frameDuration = stop - start;
  }
  if (sample->IsSyncPoint() == S_OK) pkt->flags |= AV_PKT_FLAG_KEY;
  const HRESULT hr = decode(pkt);
  av_packet_free(&pkt);
  return hr;
}

void CFfmpegVideoDecoder::drainOutput() {
  if (m_ctx) decode(nullptr);
}

HRESULT CFfmpegVideoDecoder::decode(AVPacket *pkt) {
  if (avcodec_send_packet(m_ctx, pkt) < 0 && pkt) return S_OK;  // damaged: skip, keep playing
  for (;;) {
    if (avcodec_receive_frame(m_ctx, m_frame) < 0) return S_OK;
    const HRESULT hr = emitFrame(m_frame);
    av_frame_unref(m_frame);
    if (hr != S_OK) return hr;
  }
}

HRESULT CFfmpegVideoDecoder::emitFrame(AVFrame *frame) {
  if (frame->best_effort_timestamp == AV_NOPTS_VALUE) return S_OK;
  const REFERENCE_TIME start = frame->best_effort_timestamp;
  const REFERENCE_TIME stop =
      start + (frame->pkt_duration > 0 ? frame->pkt_duration : m_frameDuration);
  if (stop <= m_segmentStart) return S_OK;
  m_sws = sws_getCachedContext(m_sws, frame->width, frame->height, AVPixelFormat(frame->format),
                               m_width, m_height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr,
                               nullptr);
  if (!m_sws) return S_OK;
  std::vector<uint8_t> rgb(size_t(m_width) * size_t(m_height) * 4);
  uint8_t *dst[] = {rgb.data()};
  const int dstStride[] = {m_width * 4};
  sws_scale(m_sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
  ComPtr<IMediaSample> out =
      CMediaSample::make(rgb.data(), rgb.size(), std::max(start, m_segmentStart), stop);
  const HRESULT hr = m_out->deliver(out.get());
  return FAILED(hr) ? hr : S_OK;
}
