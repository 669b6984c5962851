/*
 * Wraps one libavcodec decoder for a filter that subclasses complete. Connecting the input opens
 * the codec from the media type, and breaking that connection closes it. In between, decodeSample
 * copies each sample into a packet, and decode sends it and passes the resulting frames to
 * emitFrame through the single reused m_frame. drainOutput runs the same loop with a null packet
 * to get the frames the codec still holds. decodeSample needs an open codec; drainOutput does
 * nothing without one.
 */
#include "platform/filters/FfmpegDecoder.h"

#include "platform/filters/CodecFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/intreadwrite.h>
}

#include <algorithm>

namespace {
// Pictures decode on a few threads; audio frames are too small to gain from it.
int threadsFor(AVMediaType kind) { return kind == AVMEDIA_TYPE_VIDEO ? 2 : 0; }
}  // namespace

CFfmpegDecoder::CFfmpegDecoder(const CLSID &clsid, std::u16string name, AVMediaType kind)
    : CTransformFilter(clsid, std::move(name)), m_kind(kind), m_frame(av_frame_alloc()) {}

CFfmpegDecoder::~CFfmpegDecoder() {
  // Not closeCodec: it calls the pure virtual codecClosed, and the subclass is already destroyed
  // here.
  avcodec_free_context(&m_ctx);
  av_frame_free(&m_frame);
}

HRESULT CFfmpegDecoder::checkInputType(const CMediaType &mt) {
  const GUID major = m_kind == AVMEDIA_TYPE_VIDEO ? MEDIATYPE_Video : MEDIATYPE_Audio;
  if (!(mt.majortype == major)) return VFW_E_TYPE_NOT_ACCEPTED;
  CodecFormat::ScopedParameters p;
  if (!p.par || !CodecFormat::readParameters(mt, p.par) || !decodable(p.par))
    return VFW_E_TYPE_NOT_ACCEPTED;
  return S_OK;
}

void CFfmpegDecoder::inputConnected() { openCodec(m_in->mediaType()); }

void CFfmpegDecoder::breakConnect(CBasePin *pin) {
  if (pin == m_in) closeCodec();
}

bool CFfmpegDecoder::openCodec(const AM_MEDIA_TYPE &mt) {
  closeCodec();
  CodecFormat::ScopedParameters p;
  if (!p.par || !CodecFormat::readParameters(mt, p.par) || !decodable(p.par)) return false;
  m_ctx = CodecFormat::openDecoder(p.par, threadsFor(m_kind));
  if (!m_ctx) return false;
  // Runs after m_ctx is set, so the subclass can read the opened context.
  codecOpened(p.par);
  return true;
}

void CFfmpegDecoder::closeCodec() {
  avcodec_free_context(&m_ctx);
  codecClosed();
}

AVPacket *CFfmpegDecoder::packetFrom(IMediaSample *sample) {
  uint8_t *data = nullptr;
  sample->GetPointer(&data);
  const LONG len = sample->GetActualDataLength();
  AVPacket *pkt = av_packet_alloc();
  if (!pkt || av_new_packet(pkt, len) < 0) {
    av_packet_free(&pkt);
    return nullptr;
  }
  std::copy(data, data + len, pkt->data);
  REFERENCE_TIME start = 0, stop = 0;
  // Without a sample time, pts keeps the AV_NOPTS_VALUE set at allocation.
  if (SUCCEEDED(sample->GetTime(&start, &stop))) {
    pkt->pts = start;
    pkt->duration = stop - start;
  }
  if (sample->IsSyncPoint() == S_OK) pkt->flags |= AV_PKT_FLAG_KEY;
  // Only the end padding travels: the start is cut by the sample times.
  ComPtr<IMediaSample> held(sample);
  const auto trim = held.as<IMediaSampleTrim>(IID_IMediaSampleTrim);
  if (const uint32_t endTrim = trim ? trim->GetEndTrim() : 0) {
    if (uint8_t *side = av_packet_new_side_data(pkt, AV_PKT_DATA_SKIP_SAMPLES, 10)) {
      std::fill(side, side + 10, 0);
      // Bytes 0-3 hold the samples to skip at the start, bytes 4-7 those to drop at the end,
      // little-endian. An end trim of 576 gives 0 and 576.
      AV_WL32(side + 4, endTrim);
    }
  }
  return pkt;
}

HRESULT CFfmpegDecoder::decodeSample(IMediaSample *sample) {
  AVPacket *pkt = packetFrom(sample);
  if (!pkt) return E_OUTOFMEMORY;
  const HRESULT hr = decode(pkt);
  av_packet_free(&pkt);
  return hr;
}

void CFfmpegDecoder::drainOutput() {
  if (m_ctx) decode(nullptr);
}

HRESULT CFfmpegDecoder::decode(AVPacket *pkt) {
  if (avcodec_send_packet(m_ctx, pkt) < 0 && pkt) return S_OK;  // damaged: skip, keep playing
  for (;;) {
    // A negative result also covers the normal cases: the codec wants more input, or the drain is
    // complete.
    if (avcodec_receive_frame(m_ctx, m_frame) < 0) return S_OK;
    const HRESULT hr = emitFrame(m_frame);
    // The frame's buffers are released here, so an emitFrame that keeps the data needs its own
    // reference.
    av_frame_unref(m_frame);
    if (hr != S_OK) return hr;
  }
}
