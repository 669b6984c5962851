/*
 * Encodes into a coder and a stream handed over through Setup, so several sections can share them.
 * Setup has to come before the format is set, because InitEncoder then reads the coder, the start
 * switch and the silence before.
 */
#include "export/convert/TQzDxMp3Writer_1File.h"

TQzDxMp3Writer_1File::TQzDxMp3Writer_1File() : TQzDxMp3Writer(false) {}

void TQzDxMp3Writer_1File::Setup(const TMp3OneFileSetup &setup) {
  coder_ = setup.coder;
  output_ = setup.stream;
  silenceBeforeMs_ = setup.silenceBeforeMs;
  silenceAfterMs_ = setup.silenceAfterMs;
  startCoder_ = setup.startCoder;
  closeCoder_ = setup.closeCoder;
  sectionsAreFiles_ = setup.sectionsAreFiles;
}

HRESULT TQzDxMp3Writer_1File::EndOfStream() {
  EncodeRest();
  // The flush that closes the coder ends the output too.
  if (closeCoder_)
    AppendClosingSilenceMs(silenceAfterMs_, true);
  else
    AppendSilenceMs(silenceAfterMs_);
  FreeMediaType();
  if (closeCoder_) FlushAndCloseCoder();
  return S_OK;
}
