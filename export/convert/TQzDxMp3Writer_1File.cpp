#include "export/convert/TQzDxMp3Writer_1File.h"

TQzDxMp3Writer_1File::TQzDxMp3Writer_1File() : TQzDxMp3Writer(false) {}

void TQzDxMp3Writer_1File::Setup(const TMp3OneFileSetup &setup) {
  coder_ = setup.coder;
  output_ = setup.stream;
  silenceBeforeMs_ = setup.silenceBeforeMs;
  silenceAfterMs_ = setup.silenceAfterMs;
  startCoder_ = setup.startCoder;
  closeCoder_ = setup.closeCoder;
}

HRESULT TQzDxMp3Writer_1File::EndOfStream() {
  EncodeRest();
  AppendSilenceMs(silenceAfterMs_);
  FreeMediaType();
  if (closeCoder_) FlushAndCloseCoder();
  return S_OK;
}
