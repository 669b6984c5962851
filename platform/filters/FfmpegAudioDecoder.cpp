#include "platform/filters/FfmpegAudioDecoder.h"

#include "platform/dshow/MediaSample.h"
#include "platform/filters/CodecFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
constexpr int kMaxOutChannels = 2;
// A frame this much later than the samples before it end follows missing
// packets (a recording's dropouts, a remuxed film's holes). Containers round
// times to 1 ms and frames carry their codec's own times exactly, so a gap
// under this is rounding, never lost sound.
constexpr int64_t kGapSlack = 50 * 10000;
// A frame this much earlier than the count follows a reset clock too: joined
// recordings overlap by a few frames, never by this much.
constexpr int64_t kMostOverlap = 10000000LL;
// Silence goes out in samples of at most this many frames.
constexpr int kSilenceFrames = 4096;
}  // namespace

CFfmpegAudioDecoder::CFfmpegAudioDecoder(const CLSID &clsid, std::u16string name)
    : CFfmpegDecoder(clsid, std::move(name), AVMEDIA_TYPE_AUDIO) {}

CFfmpegAudioDecoder::~CFfmpegAudioDecoder() { codecClosed(); }

bool CFfmpegAudioDecoder::decodable(const AVCodecParameters *par) const {
  return par->codec_type == AVMEDIA_TYPE_AUDIO && avcodec_find_decoder(par->codec_id) &&
         par->sample_rate > 0 && par->ch_layout.nb_channels > 0;
}

HRESULT CFfmpegAudioDecoder::getOutputType(int index, CMediaType *mt) {
  if (!m_ctx) return S_FALSE;
  // The downmix first, so that a peer taking any PCM takes it.
  int channels = 0;
  if (index == 0) {
    channels = std::min(kMaxOutChannels, m_sourceChannels);
  } else if (index == 1) {
    const int delivered = deliveredChannels();
    if (delivered > kMaxOutChannels) channels = delivered;
  }
  if (channels == 0) return S_FALSE;
  *mt = PcmMediaType(m_outRate, channels, 16);
  return S_OK;
}

int CFfmpegAudioDecoder::deliveredChannels() const {
  ComPtr<IPin> peer;
  ComPtr<IEnumMediaTypes> types;
  if (FAILED(m_in->ConnectedTo(peer.put())) || FAILED(peer->EnumMediaTypes(types.put())) || !types)
    return m_sourceChannels;
  AM_MEDIA_TYPE *offered = nullptr;
  ULONG fetched = 0;
  if (types->Next(1, &offered, &fetched) != S_OK || fetched != 1) return m_sourceChannels;
  const CMediaType next(*offered);
  DeleteMediaType(offered);
  CodecFormat::ScopedParameters p;
  if (next.sameAs(m_in->mediaType()) || !p.par || !CodecFormat::readParameters(next, p.par) ||
      p.par->ch_layout.nb_channels <= 0)
    return m_sourceChannels;
  return p.par->ch_layout.nb_channels;
}

HRESULT CFfmpegAudioDecoder::completeConnect(CBasePin *pin, IPin *peer) {
  if (pin == m_out) {
    const CMediaType mt = m_out->mediaType();
    if (const WAVEFORMATEX *wf = mt.waveFormat()) m_outChannels = wf->nChannels;
    swr_free(&m_swr);  // set up for the channels connected before
  }
  return CFfmpegDecoder::completeConnect(pin, peer);
}

void CFfmpegAudioDecoder::codecOpened(const AVCodecParameters *par) {
  // The output format is fixed at connection; later changes are resampled to it.
  if (m_outRate == 0) {
    m_outRate = par->sample_rate;
    m_sourceChannels = par->ch_layout.nb_channels;
    m_outChannels = std::min(kMaxOutChannels, m_sourceChannels);
  }
  m_countFrom = -1;
}

void CFfmpegAudioDecoder::codecClosed() { swr_free(&m_swr); }

void CFfmpegAudioDecoder::resetStream() {
  if (m_ctx) avcodec_flush_buffers(m_ctx);
  swr_free(&m_swr);
  m_countFrom = -1;
  m_segmentStarted = false;
  m_endsAt = -1;
}

HRESULT CFfmpegAudioDecoder::transform(IMediaSample *sample) {
  AM_MEDIA_TYPE *changed = nullptr;
  if (sample->GetMediaType(&changed) == S_OK && changed) {
    const bool ok = openCodec(*changed);
    DeleteMediaType(changed);
    if (!ok) return S_OK;  // an undecodable stream: stay silent rather than stop the graph
  }
  if (!m_ctx) return S_OK;
  if (sample->IsDiscontinuity() == S_OK) m_countFrom = -1;
  REFERENCE_TIME at = 0, next = 0;
  if (sample->GetActualDataLength() == 0 && SUCCEEDED(sample->GetTime(&at, &next))) {
    m_endsAt = at;
    m_nextAfterEnd = next;
    return S_OK;
  }
  m_endsAt = -1;
  return decodeSample(sample);
}

// The frames still in the codec come before the silence to the stop.
void CFfmpegAudioDecoder::drainOutput() {
  CFfmpegDecoder::drainOutput();
  if (m_endsAt < 0 || !m_ctx) return;
  // No frame of this segment: it lies wholly in the gap, silent from its start.
  if (m_countFrom < 0) countFrom(m_segmentStart);
  placeAt(m_nextAfterEnd, m_endsAt);
  m_endsAt = -1;
}

HRESULT CFfmpegAudioDecoder::emitFrame(AVFrame *frame) {
  if (frame->nb_samples <= 0 || frame->sample_rate <= 0) return S_OK;
  const int64_t timed = frame->best_effort_timestamp;
  if (m_countFrom < 0) {
    if (timed == AV_NOPTS_VALUE) return S_OK;  // wait for a timed frame
    countFrom(timed);
  }
  const HRESULT placed = placeAt(timed, timed);
  if (placed != S_OK) return placed;
  if (m_swr && !m_swrInput.Matches(*frame)) swr_free(&m_swr);
  if (!m_swr) {
    // Every channel is taken in the frame's own layout: converted, not mixed.
    AVChannelLayout outLayout;
    if (m_outChannels > kMaxOutChannels && frame->ch_layout.nb_channels == m_outChannels)
      av_channel_layout_copy(&outLayout, &frame->ch_layout);
    else
      av_channel_layout_default(&outLayout, m_outChannels);
    const int r =
        swr_alloc_set_opts2(&m_swr, &outLayout, AV_SAMPLE_FMT_S16, m_outRate, &frame->ch_layout,
                            AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&outLayout);
    if (r < 0 || swr_init(m_swr) < 0) {
      swr_free(&m_swr);
      return S_OK;
    }
    m_swrInput.Remember(*frame);
  }
  const int capacity = swr_get_out_samples(m_swr, frame->nb_samples);
  if (capacity <= 0) return S_OK;
  std::vector<int16_t> &pcm = m_pcm;  // kept between frames: no allocation per frame
  pcm.resize(size_t(capacity) * size_t(m_outChannels));
  uint8_t *out[] = {reinterpret_cast<uint8_t *>(pcm.data())};
  const int n = swr_convert(m_swr, out, capacity,
                            const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
  if (n <= 0) return S_OK;
  return deliver(out[0], n);
}

// Sound is placed by its time, as the picture and the subtitles are: lost
// packets become silence. A frame that comes early keeps the count, so no
// sound is dropped or reordered.
HRESULT CFfmpegAudioDecoder::placeAt(int64_t timed, int64_t until) {
  const int64_t gap = timed == AV_NOPTS_VALUE ? 0 : timed - m_clockShift - nextTime();
  if (gap > kMostGap100ns || gap < -kMostOverlap) {
    m_clockShift += gap;
  } else if (gap > kGapSlack) {
    return deliverSilence(std::min(timed, until) - m_clockShift);
  }
  return S_OK;
}

HRESULT CFfmpegAudioDecoder::deliverSilence(int64_t until) {
  const std::vector<int16_t> zeros(size_t(kSilenceFrames) * size_t(m_outChannels), 0);
  const auto *bytes = reinterpret_cast<const uint8_t *>(zeros.data());
  for (;;) {
    const int64_t left = av_rescale(until - nextTime(), m_outRate, 10000000);
    if (left <= 0) return S_OK;
    const HRESULT hr = deliver(bytes, int(std::min<int64_t>(left, kSilenceFrames)));
    if (hr != S_OK) return hr;
  }
}

void CFfmpegAudioDecoder::countFrom(int64_t time) {
  m_countFrom = time;
  m_counted = 0;
  m_clockShift = 0;
}

int64_t CFfmpegAudioDecoder::nextTime() const {
  return m_countFrom + av_rescale(m_counted, 10000000, m_outRate);
}

HRESULT CFfmpegAudioDecoder::deliver(const uint8_t *pcm, int n) {
  const int64_t start = nextTime();
  m_counted += n;
  const int64_t stop = nextTime();
  if (stop <= m_segmentStart) return S_OK;  // before the seek target: decoded only for history
  int skip = 0;
  if (start < m_segmentStart) skip = int(av_rescale(m_segmentStart - start, m_outRate, 10000000));
  if (skip >= n) return S_OK;
  int64_t from = skip ? m_segmentStart : start;  // exact: the target, not a rounded sample time
  // A target within a sample of a frame start: that first sample is the target's.
  if (!m_segmentStarted && std::abs(from - m_segmentStart) < av_rescale(1, 10000000, m_outRate))
    from = m_segmentStart;
  m_segmentStarted = true;
  const size_t blockBytes = size_t(m_outChannels) * sizeof(int16_t);
  ComPtr<IMediaSample> sample = CMediaSample::make(pcm + size_t(skip) * blockBytes,
                                                   size_t(n - skip) * blockBytes, from, stop);
  const HRESULT hr = m_out->deliver(sample.get());
  return FAILED(hr) ? hr : S_OK;
}
