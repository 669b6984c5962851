#include "export/convert/TQzDxEmptySrtWriter.h"

#include <QDebug>

#include <QtEndian>

#include <cstring>

bool TQzDxEmptySrtWriter::CheckMediaType(const AM_MEDIA_TYPE *mt) { return PcmFormatOf(mt); }

HRESULT TQzDxEmptySrtWriter::SetMediaType(const AM_MEDIA_TYPE *mt) {
  HRESULT hr = TQzDxWriter_Base::SetMediaType(mt);
  if (FAILED(hr)) return hr;
  hr = OpenOutput();
  if (FAILED(hr)) return hr;
  if (duration100ns_ == -1 && durationSource_) duration100ns_ = durationSource_();
  const WAVEFORMATEX *format = PcmFormatOf(mt);
  return Feed(format->nChannels, format->nSamplesPerSec, format->wBitsPerSample,
              format->nBlockAlign);
}

quint32 TQzDxEmptySrtWriter::AnalysisRate(quint32 rate) {
  if (rate > twaveHandle::kMaxSampleRate) return kAnalysisRate;
  if (rate == 0 || rate >= kLowestAnalysisRate) return rate;
  return 44100 % rate == 0 ? 44100 : kAnalysisRate;
}

HRESULT TQzDxEmptySrtWriter::Feed(quint16 channels, quint32 rate, quint16 bits,
                                  quint16 blockAlign) {
  ready_ = false;
  totalBytes_ = 0;
  split_.Clear();
  mixSplit_.Clear();
  resampler_.Reset();
  // Only whole 8- or 16-bit samples are mixed; the analysis reads one channel.
  const bool mixable =
      (bits == 8 || bits == 16) && channels > 0 && blockAlign == channels * bits / 8;
  sourceChannels_ = mixable ? channels : 1;
  onlyChannel_ = channel_ > 0 && channel_ <= sourceChannels_ ? channel_ - 1 : -1;
  sourceAlign_ = blockAlign;
  bits_ = bits;
  const quint16 align = mixable ? quint16(bits / 8) : blockAlign;
  const quint16 analysed = mixable ? 1 : channels;
  const quint32 analysisRate = AnalysisRate(rate);
  if (analysisRate != rate && !resampler_.Setup(analysed, bits, int(rate), int(analysisRate)))
    return E_FAIL;
  if (analysed > 255 || align > 255 ||
      !handle_.SetFormat(quint8(analysed), analysisRate, duration100ns_, quint8(align),
                         quint8(bits)))
    return E_FAIL;
  blockAlign_ = align;
  handle_.BeginVolumeScan();
  StretchScan::Consumer draw;
  if (index_ == 0) {
    picture_.SetFormat(analysed, analysisRate, outputName_, quint8(align), quint8(bits));
    if (!picture_.BeginWrite()) qWarning() << "Waveform picture: can not write" << outputName_;
    draw = [this](const char *data, qint64 bytes) { picture_.AddPcm(data, bytes); };
  }
  scan_.Start(handle_.VolumeFrame, StretchScan::SpareThreads(), std::move(draw));
  ready_ = true;
  return S_OK;
}

void TQzDxEmptySrtWriter::analyse(const char *data, qint64 bytes) {
  if (bytes <= 0) return;
  totalBytes_ += bytes;
  // The envelope runs its frames on across blocks; it takes whole samples.
  split_.Feed(data, bytes, blockAlign_,
              [this](const char *whole, qint64 size) { scan_.Add(whole, size); });
}

namespace {

// The mean of the channels of each of `frames` 16-bit sample frames; a
// channel count known to the compiler (stereo, the common case) lets it mix
// several frames at once, where a count known only at run time divides each.
template <int Channels>
void mixWide(const uchar *in, qint64 frames, int channels, uchar *to) {
  const int n = Channels > 0 ? Channels : channels;
  for (qint64 f = 0; f < frames; ++f, in += 2 * n) {
    qint32 sum = 0;
    for (int c = 0; c < n; ++c) sum += qFromLittleEndian<qint16>(in + 2 * c);
    qToLittleEndian(qint16(sum / n), to + 2 * f);
  }
}

// Channel `only` of each of `frames` sample frames.
void takeChannel(const uchar *in, qint64 frames, int channels, int width, int only, uchar *to) {
  for (qint64 f = 0; f < frames; ++f)
    std::memcpy(to + f * width, in + (f * channels + only) * width, size_t(width));
}

// Appends the mean of the channels of each of `frames` sample frames, or their channel `only`
// when it is not negative.
void appendMix(const uchar *in, qint64 frames, int channels, int bits, int only, QByteArray &out) {
  const qsizetype start = out.size();
  out.resize(start + frames * (bits / 8));
  auto *to = reinterpret_cast<uchar *>(out.data() + start);
  if (only >= 0) {
    takeChannel(in, frames, channels, bits / 8, only, to);
  } else if (bits == 16) {
    if (channels == 2)
      mixWide<2>(in, frames, channels, to);
    else
      mixWide<0>(in, frames, channels, to);
  } else {
    for (qint64 f = 0; f < frames; ++f, in += channels) {
      qint32 sum = 0;
      for (int c = 0; c < channels; ++c) sum += in[c];
      to[f] = uchar(sum / channels);
    }
  }
}

}  // namespace

const QByteArray &TQzDxEmptySrtWriter::mixed(const char *data, qint64 bytes) {
  mix_.clear();
  mixSplit_.Feed(data, bytes, sourceAlign_, [this](const char *whole, qint64 size) {
    appendMix(reinterpret_cast<const uchar *>(whole), size / sourceAlign_, sourceChannels_, bits_,
              onlyChannel_, mix_);
  });
  return mix_;
}

HRESULT TQzDxEmptySrtWriter::Write(const char *buffer, qint64 bytes, double seconds) {
  if (!ready_ || bytes <= 0) return S_OK;
  if (sourceChannels_ > 1) {
    const QByteArray &mono = mixed(buffer, bytes);
    buffer = mono.constData();
    bytes = mono.size();
  }
  if (resampler_.Ready()) {
    const QByteArray converted = resampler_.Convert(buffer, bytes);
    analyse(converted.constData(), converted.size());
  } else {
    analyse(buffer, bytes);
  }
  ReportProgress(totalBytes_, seconds);
  return S_OK;
}

char *TQzDxEmptySrtWriter::Room(qint64 *bytes) {
  *bytes = 0;
  if (!ready_ || sourceChannels_ > 1 || resampler_.Ready() || !split_.IsEmpty()) return nullptr;
  return scan_.Room(bytes);
}

void TQzDxEmptySrtWriter::Wrote(qint64 bytes, double seconds) {
  if (!ready_ || bytes <= 0) return;
  totalBytes_ += bytes;
  scan_.Added(bytes);
  ReportProgress(totalBytes_, seconds);
}

void TQzDxEmptySrtWriter::FinishAnalysis() {
  if (!ready_) return;
  if (resampler_.Ready()) {
    const QByteArray rest = resampler_.Flush();
    analyse(rest.constData(), rest.size());
  }
  scan_.Finish();
  // The picture had the whole samples with the scan; a sample the sound's
  // end cuts short is its too.
  if (index_ == 0) picture_.AddPcm(split_.Carried().constData(), split_.Carried().size());
  split_.Clear();
  mixSplit_.Clear();
  handle_.EndVolumeScan();
  handle_.DetectSentences();
  if (index_ == 0) picture_.FinishWrite();
  ready_ = false;
}

HRESULT TQzDxEmptySrtWriter::EndOfStream() {
  FinishAnalysis();
  return TQzDxWriter_Base::EndOfStream();
}

HRESULT TQzDxEmptySrtWriter_OutEngine::WaveAnalyserFeed(quint16 channels, quint32 rate,
                                                        quint16 bits, quint16 blockAlign) {
  if (duration100ns_ <= 0 && durationSource_) duration100ns_ = durationSource_();
  return Feed(channels, rate, bits, blockAlign);
}

HRESULT TQzDxEmptySrtWriter_OutEngine::EndOfStream() {
  FinishAnalysis();
  return S_OK;
}
