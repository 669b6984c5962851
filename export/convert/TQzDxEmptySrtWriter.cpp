/*
 * Turns decoded PCM into a volume envelope, detected sentences and, for writer index 0, a waveform
 * picture. Feed fixes the formats and starts the scan; each block then passes through the channel
 * mix and the resampler where these are needed, is cut to whole samples and reaches the scan,
 * which also feeds the picture. FinishAnalysis empties these stages in the same order before the
 * sentences are detected. The flag ready_ is true only between the two, and blocks that come
 * outside that time are ignored.
 */
#include "export/convert/TQzDxEmptySrtWriter.h"

#include <QDebug>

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
  // 22,050 and 11,025 Hz go to 44,100, while 16,000 and 8000 Hz go to 48,000; a rate of 0 has
  // returned above, before it could be a divisor.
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
  // A format that cannot be mixed counts as one channel, which makes Write pass its bytes on
  // unmixed.
  sourceChannels_ = mixable ? channels : 1;
  // channel_ counts from 1 and the mix from 0, with -1 for the mix of all: channel 2 of a mono
  // sound gives -1.
  mix_.Setup(sourceChannels_, bits, int(rate),
             channel_ > 0 && channel_ <= sourceChannels_ ? channel_ - 1 : -1);
  sourceAlign_ = blockAlign;
  bits_ = bits;
  const quint16 align = mixable ? quint16(bits / 8) : blockAlign;
  const quint16 analysed = mixable ? 1 : channels;
  const quint32 analysisRate = AnalysisRate(rate);
  if (analysisRate != rate && !resampler_.Setup(analysed, bits, int(rate), int(analysisRate)))
    return E_FAIL;
  // The handle takes these values in 8 bits; without the test, 256 channels would arrive as 0.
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

const QByteArray &TQzDxEmptySrtWriter::mixed(const char *data, qint64 bytes) {
  mixed_.resize(0);  // keeps its room for the next block
  // With 4-byte sample frames, a first block of 10 bytes mixes 8 and holds 2 for the next call.
  mixSplit_.Feed(data, bytes, sourceAlign_, [this](const char *whole, qint64 size) {
    mix_.Add(reinterpret_cast<const uchar *>(whole), size / sourceAlign_, mixed_);
  });
  return mixed_;
}

void TQzDxEmptySrtWriter::analyseOneChannel(const char *data, qint64 bytes) {
  if (bytes <= 0) return;  // a mix still held
  if (resampler_.Ready()) {
    const QByteArray converted = resampler_.Convert(data, bytes);
    analyse(converted.constData(), converted.size());
  } else {
    analyse(data, bytes);
  }
}

HRESULT TQzDxEmptySrtWriter::Write(const char *buffer, qint64 bytes, double seconds) {
  if (!ready_ || bytes <= 0) return S_OK;
  if (sourceChannels_ > 1) {
    const QByteArray &mono = mixed(buffer, bytes);
    analyseOneChannel(mono.constData(), mono.size());
  } else {
    analyseOneChannel(buffer, bytes);
  }
  ReportProgress(totalBytes_, seconds);
  return S_OK;
}

char *TQzDxEmptySrtWriter::Room(qint64 *bytes) {
  *bytes = 0;
  // Bytes written straight into the scan would overtake a partial sample still held in split_, so
  // that case gets no room either.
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
  // The mix may still hold sound, which must go through the resampler before that is flushed.
  if (sourceChannels_ > 1) {
    mixed_.resize(0);
    mix_.Finish(mixed_);
    analyseOneChannel(mixed_.constData(), mixed_.size());
  }
  if (resampler_.Ready()) {
    const QByteArray rest = resampler_.Flush();
    analyse(rest.constData(), rest.size());
  }
  // Has to end before the picture takes the last bytes below, since the scan feeds the picture on
  // threads of its own.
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
  // Here 0 counts as unknown too, while SetMediaType asks only for -1.
  if (duration100ns_ <= 0 && durationSource_) duration100ns_ = durationSource_();
  return Feed(channels, rate, bits, blockAlign);
}

HRESULT TQzDxEmptySrtWriter_OutEngine::EndOfStream() {
  FinishAnalysis();
  return S_OK;
}
