#include "export/convert/TQzDxMp3Write_1file_Extract.h"

#include "export/convert/TMP3DirectSave.h"

HRESULT TQzDxMp3Write_1file_Extract::Write(const char *buffer, qint64 bytes, double seconds) {
  if (!direct_) return TQzDxMp3Writer_1File_Fast::Write(buffer, bytes, seconds);
  if (bytes <= 0) return S_OK;
  totalBytes_ += bytes;
  if (!saver_ || !saver_->WriteSection(buffer, bytes, seconds)) return E_UNEXPECTED;
  ReportProgress(bytes, seconds);
  return S_OK;
}

void TQzDxMp3Write_1file_Extract::WriteSilence(double seconds) {
  if (!direct_) return TQzDxMp3Writer_1File_Fast::WriteSilence(seconds);
  if (saver_) saver_->WriteSilence(seconds);
}

void TQzDxMp3Write_1file_Extract::AppendSilenceMs(qint32 ms) {
  if (!direct_) return TQzDxMp3Writer_1File_Fast::AppendSilenceMs(ms);
  // No silence after still ends the piece: the saver notes where its sound
  // ends, which the one file's rows end on.
  if (saver_) saver_->AppendSilenceMs(ms);
}

void TQzDxMp3Write_1file_Extract::WriteLeadingSilence() {
  if (!direct_) return TQzDxMp3Writer_1File_Fast::WriteLeadingSilence();
  if (saver_) saver_->AppendLeadingSilenceMs(silenceBeforeMs_);
}

void TQzDxMp3Write_1file_Extract::EndSection() {
  if (!direct_) return TQzDxMp3Writer_1File_Fast::EndSection();
  AppendSilenceMs(silenceAfterMs_);
}

// Each section ended with its own silence after: another one here would
// lengthen the last file of a run by that silence.
void TQzDxMp3Write_1file_Extract::FinishAll() {
  if (!direct_) return TQzDxMp3Writer_1File_Fast::FinishAll();
  FreeMediaType();
}

HRESULT TQzDxMp3Write_1file_Extract::EndOfStream() {
  if (!direct_) return TQzDxMp3Writer_1File_Fast::EndOfStream();
  AppendSilenceMs(silenceAfterMs_);
  FreeMediaType();
  return S_OK;
}

void TQzDxMp3Write_1file_Extract::InitEncoder() {
  if (!direct_) return TQzDxMp3Writer_1File_Fast::InitEncoder();
  chunkBytes_ = 0;
  WriteLeadingSilence();
}
