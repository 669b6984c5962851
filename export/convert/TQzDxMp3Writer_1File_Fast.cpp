#include "export/convert/TQzDxMp3Writer_1File_Fast.h"

#include "export/convert/TLameCoder.h"

void TQzDxMp3Writer_1File_Fast::EndSection() {
  EncodeRest();
  AppendSilenceMs(silenceAfterMs_);
  if (!coder_ || !coder_->IsOpen()) return;
  QByteArray mp3;
  coder_->FlushSection(&mp3);
  AppendToOutput(mp3);
}

void TQzDxMp3Writer_1File_Fast::FinishAll() {
  FreeMediaType();
  if (closeCoder_) FlushAndCloseCoder();
}
