#include "export/convert/TQzDxMp3Writer_1File_Fast.h"

void TQzDxMp3Writer_1File_Fast::EndSection() {
  EncodeRest();
  AppendSilenceMs(silenceAfterMs_);
}

void TQzDxMp3Writer_1File_Fast::FinishAll() {
  FreeMediaType();
  if (closeCoder_) FlushAndCloseCoder();
}
