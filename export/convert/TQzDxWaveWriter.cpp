/*
 * Streams PCM to the output behind a header of zeros, then goes back and fills that header once
 * the data size is known. This needs an output that can seek. A failed write sets a flag that
 * lasts, so EndOfStream still reports it.
 */
#include "export/convert/TQzDxWaveWriter.h"

#include "audio_analysis/wave/LittleEndian.h"

#include <QIODevice>

namespace {
// RIFF and its size take 8, WAVEfmt and the format size 12, data and its size 8.
constexpr qint64 kHeaderBytesBesideFormat = 28;
}  // namespace

TQzDxWaveWriter::~TQzDxWaveWriter() { CloseOutput(); }

bool TQzDxWaveWriter::CheckMediaType(const AM_MEDIA_TYPE *mt) { return PcmFormatOf(mt); }

HRESULT TQzDxWaveWriter::SetMediaType(const AM_MEDIA_TYPE *mt) {
  HRESULT hr = TQzDxWriter_Base::SetMediaType(mt);
  if (FAILED(hr)) return hr;
  hr = OpenOutput();
  if (FAILED(hr)) return hr;
  headerBytes_ = qint64(mt->cbFormat) + kHeaderBytesBesideFormat;
  dataBytes_ = 0;
  writeFailed_ = output_->write(QByteArray(qsizetype(headerBytes_), '\0')) != headerBytes_;
  return writeFailed_ ? E_FAIL : S_OK;
}

HRESULT TQzDxWaveWriter::Write(const char *buffer, qint64 bytes, double seconds) {
  if (!output_ || bytes <= 0) return S_OK;
  if (output_->write(buffer, bytes) != bytes) writeFailed_ = true;
  dataBytes_ += bytes;
  ReportProgress(dataBytes_, seconds);
  return writeFailed_ ? E_FAIL : S_OK;
}

HRESULT TQzDxWaveWriter::EndOfStream() {
  if (headerBytes_ <= 0 || !output_ || !MediaType()) return E_UNEXPECTED;
  const CMediaType *mt = MediaType();
  QByteArray header("RIFF");
  // The RIFF size leaves out its own first 8 bytes: an 18-byte format makes a 46-byte header, and
  // 1000 data bytes then give 1038.
  AppendLe<quint32>(header, quint32(dataBytes_ + headerBytes_ - 8));
  header.append("WAVEfmt ");
  AppendLe<quint32>(header, mt->cbFormat);
  header.append(reinterpret_cast<const char *>(mt->pbFormat), mt->cbFormat);
  header.append("data");
  AppendLe<quint32>(header, quint32(dataBytes_));
  const qint64 end = output_->pos();
  if (!output_->seek(0) || output_->write(header) != header.size()) writeFailed_ = true;
  output_->seek(end);
  // This frees the media type, so the header has to be built before it.
  TQzDxWriter_Base::EndOfStream();
  CloseOutput();
  return writeFailed_ ? E_FAIL : S_OK;
}
