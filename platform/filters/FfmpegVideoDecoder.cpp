/*
 * Turns compressed video samples into BGRA pictures at the size declared when the codec opened.
 * transform notes a timed sample's duration and passes the sample to the base class's
 * decodeSample; emitFrame scales, stamps and delivers a decoded frame. The cached scaler is kept
 * between frames until codecClosed.
 */
#include "platform/filters/FfmpegVideoDecoder.h"

#include "platform/dshow/MediaSample.h"
#include "platform/filters/CodecFormat.h"
#include "platform/filters/VideoFrameType.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <vector>

CFfmpegVideoDecoder::CFfmpegVideoDecoder(const CLSID &clsid, std::u16string name)
    : CFfmpegDecoder(clsid, std::move(name), AVMEDIA_TYPE_VIDEO) {}

// The base destructor can no longer reach this class's override, so the scaler is freed here.
CFfmpegVideoDecoder::~CFfmpegVideoDecoder() { codecClosed(); }

bool CFfmpegVideoDecoder::decodable(const AVCodecParameters *par) const {
  return par->codec_type == AVMEDIA_TYPE_VIDEO && avcodec_find_decoder(par->codec_id) &&
         par->width > 0 && par->height > 0 && par->width <= VideoFrameType::kMaxSide &&
         par->height <= VideoFrameType::kMaxSide;
}

HRESULT CFfmpegVideoDecoder::getOutputType(int index, CMediaType *mt) {
  if (index != 0 || !m_ctx) return S_FALSE;
  *mt = VideoFrameType::make(m_width, m_height, m_frameDuration);
  return S_OK;
}

void CFfmpegVideoDecoder::codecOpened(const AVCodecParameters *par) {
  m_width = par->width;
  m_height = par->height;
}

void CFfmpegVideoDecoder::codecClosed() {
  sws_freeContext(m_sws);
  m_sws = nullptr;
}

void CFfmpegVideoDecoder::resetStream() {
  if (m_ctx) avcodec_flush_buffers(m_ctx);
}

HRESULT CFfmpegVideoDecoder::transform(IMediaSample *sample) {
  if (!m_ctx) return S_OK;
  REFERENCE_TIME start = 0, stop = 0;
  // A span of 0 or 1 unit is no real duration, so the last good one stays, at first 400000 (40
  // ms).
  if (SUCCEEDED(sample->GetTime(&start, &stop)) && stop - start > 1) m_frameDuration = stop - start;
  return decodeSample(sample);
}

HRESULT CFfmpegVideoDecoder::emitFrame(AVFrame *frame) {
  if (frame->best_effort_timestamp == AV_NOPTS_VALUE) return S_OK;
  const REFERENCE_TIME start = frame->best_effort_timestamp;
  const REFERENCE_TIME stop =
      start + (frame->pkt_duration > 0 ? frame->pkt_duration : m_frameDuration);
  // After a seek to 400000, a frame spanning 0 to 400000 is dropped; one spanning 200000 to 600000
  // goes out starting at 400000.
  if (stop <= m_segmentStart) return S_OK;
  // Reuses the scaler while the frame's size and format stay the same, else replaces it; the
  // output keeps the declared size either way.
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
