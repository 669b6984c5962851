#include "export/convert/TQzDxMp3Writer_1File_Fast.h"

#include "export/convert/TLameCoder.h"

void TQzDxMp3Writer_1File_Fast::EndSection() {
  EncodeRest();
  AppendClosingSilenceMs(silenceAfterMs_, sectionsAreFiles_);
  if (!coder_ || !coder_->IsOpen()) return;
  QByteArray mp3;
  coder_->FlushSection(&mp3);
  AppendToOutput(mp3);
  nextLead_ = pendingOutputSamples();
  sectionFlushed_ = true;
}

void TQzDxMp3Writer_1File_Fast::FinishAll() {
  FreeMediaType();
  if (!closeCoder_) return;
  // After a section flush the coder holds only zeros: no frames of them are added.
  if (sectionFlushed_ && coder_) {
    coder_->CloseStream();
    return;
  }
  FlushAndCloseCoder();
}
