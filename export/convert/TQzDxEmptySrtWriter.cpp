#include "export/convert/TQzDxEmptySrtWriter.h"

#include <QDebug>

#include <algorithm>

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

HRESULT TQzDxEmptySrtWriter::Feed(quint16 channels, quint32 rate, quint16 bits,
                                  quint16 blockAlign) {
  ready_ = false;
  totalBytes_ = 0;
  split_.clear();
  quint32 analysisRate = rate;
  if (rate > twaveHandle::kMaxSampleRate) {
    if (!resampler_.Setup(channels, bits, int(rate), int(kAnalysisRate))) return E_FAIL;
    analysisRate = kAnalysisRate;
  }
  if (channels > 255 || blockAlign > 255 ||
      !handle_.SetFormat(quint8(channels), analysisRate, duration100ns_, quint8(blockAlign),
                         quint8(bits)))
    return E_FAIL;
  blockAlign_ = blockAlign;
  handle_.BeginVolumeScan();
  if (index_ == 0) {
    picture_.SetFormat(channels, analysisRate, outputName_, quint8(blockAlign), quint8(bits));
    if (!picture_.BeginWrite()) qWarning() << "Waveform picture: can not write" << outputName_;
  }
  ready_ = true;
  return S_OK;
}

void TQzDxEmptySrtWriter::analyse(const char *data, qint64 bytes) {
  if (bytes <= 0) return;
  totalBytes_ += bytes;
  if (index_ == 0) picture_.AddPcm(data, bytes);
  // The envelope runs its frames on across blocks; it takes whole samples,
  // so only a sample that a block boundary cuts is put together here.
  if (!split_.isEmpty()) {
    const qint64 take = std::min<qint64>(bytes, blockAlign_ - split_.size());
    split_.append(data, take);
    data += take;
    bytes -= take;
    if (split_.size() < blockAlign_) return;
    handle_.VolumeFrame.AddSamples(split_.constData(), split_.size());
    split_.clear();
  }
  const qint64 whole = bytes - bytes % blockAlign_;
  if (whole > 0) handle_.VolumeFrame.AddSamples(data, whole);
  split_.append(data + whole, bytes - whole);
}

HRESULT TQzDxEmptySrtWriter::Write(const char *buffer, qint64 bytes, double seconds) {
  if (!ready_ || bytes <= 0) return S_OK;
  if (resampler_.Ready()) {
    const QByteArray converted = resampler_.Convert(buffer, bytes);
    analyse(converted.constData(), converted.size());
  } else {
    analyse(buffer, bytes);
  }
  ReportProgress(totalBytes_, seconds);
  return S_OK;
}

void TQzDxEmptySrtWriter::FinishAnalysis() {
  if (!ready_) return;
  if (resampler_.Ready()) {
    const QByteArray rest = resampler_.Flush();
    analyse(rest.constData(), rest.size());
  }
  split_.clear();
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
