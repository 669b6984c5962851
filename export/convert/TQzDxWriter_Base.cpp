/*
 * Holds what the writers share: a copy of the media type, the output device and the progress
 * reports. SetMediaType asks the virtual CheckMediaType before it keeps a type, and Write here
 * accepts data without storing it, so derived writers do the real work. The output is either the
 * file owned here or a stream set by a derived class.
 */
#include "export/convert/TQzDxWriter_Base.h"

#include "platform/dshow/Uuids.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cmath>

TQzDxWriter_Base::TQzDxWriter_Base() = default;

TQzDxWriter_Base::~TQzDxWriter_Base() = default;

HRESULT TQzDxWriter_Base::SetMediaType(const AM_MEDIA_TYPE *mt) {
  if (!mt) return E_POINTER;
  if (!CheckMediaType(mt)) return kTypeRefused;
  mediaType_.emplace(*mt);
  return S_OK;
}

HRESULT TQzDxWriter_Base::Write(const char *, qint64, double) { return S_OK; }

void TQzDxWriter_Base::WriteSilence(double seconds) {
  const WAVEFORMATEX *pcm = PcmFormatOf(MediaType());
  // A missing or non-PCM type gives 0 frames, so nothing below reads a null pcm. Half a second at
  // 44100 Hz is 22050 frames.
  const qint64 frames = pcm ? std::llround(seconds * pcm->nSamplesPerSec) : 0;
  if (frames <= 0) return;
  // Unsigned 8-bit samples are silent at their middle.
  constexpr qint64 kBlockFrames = 65536;
  const QByteArray zeros(qsizetype(std::min(frames, kBlockFrames) * pcm->nBlockAlign),
                         pcm->wBitsPerSample == 8 ? '\x80' : '\0');
  // 100000 frames go out as 65536 and then 34464, both from the one buffer.
  for (qint64 left = frames; left > 0; left -= kBlockFrames)
    Write(zeros.constData(), std::min(left, kBlockFrames) * pcm->nBlockAlign, kSilenceTime);
}

HRESULT TQzDxWriter_Base::EndOfStream() {
  FreeMediaType();
  return S_OK;
}

bool TQzDxWriter_Base::CheckMediaType(const AM_MEDIA_TYPE *) { return true; }

void TQzDxWriter_Base::SetProperty(quint32 id, const QString &text) {
  if (id == kOutputFileProperty) outputName_ = text;
}

QString TQzDxWriter_Base::GetProperty(quint32 id) {
  return id == kOutputFileProperty ? outputName_ : QString();
}

HRESULT TQzDxWriter_Base::OpenOutput() {
  file_ = std::make_unique<QFile>(outputName_);
  if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    file_.reset();
    output_ = nullptr;
    return E_FAIL;
  }
  output_ = file_.get();
  return S_OK;
}

HRESULT TQzDxWriter_Base::CloseOutput() {
  // A stream that is not the own file is left set and open.
  if (file_) {
    file_->close();
    file_.reset();
    output_ = nullptr;
  }
  return S_OK;
}

void TQzDxWriter_Base::ReportProgress(qint64 bytes, double seconds) {
  if (progress_ && seconds != kSilenceTime) progress_(bytes, qint32(seconds));
}

const WAVEFORMATEX *PcmFormatOf(const AM_MEDIA_TYPE *mt) {
  // The format block may end before its last 16-bit field, which plain PCM does without. The
  // pointer returned points into the block of mt and lasts no longer than it.
  if (!mt || !(mt->formattype == FORMAT_WaveFormatEx) || !mt->pbFormat ||
      mt->cbFormat < sizeof(WAVEFORMATEX) - sizeof(uint16_t))
    return nullptr;
  const auto *format = reinterpret_cast<const WAVEFORMATEX *>(mt->pbFormat);
  if (format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels == 0 || format->nBlockAlign == 0 ||
      (format->wBitsPerSample != 8 && format->wBitsPerSample != 16))
    return nullptr;
  return format;
}
