#pragma once

#include "export/decode/TMp3ToWav_Stream_NewAC.h"

#include <QByteArray>

// The front end the Flash extraction uses: decodes an MP3 stream held in
// memory to a WAV stream, with or without its 44-byte header. Synchronous.
class TMp3ToWav_Stream_Main {
 public:
  void SetStreams(QIODevice *mp3, QIODevice *wav) { converter_.SetStreams(mp3, wav); }
  bool Convert(bool writeHeader) { return converter_.Convert(writeHeader); }
  QString ErrorText() const { return converter_.ErrorText(); }
  // The PCM header record of the last conversion (44 bytes), also when it
  // was not written; empty before the first.
  QByteArray GetWavHeader() const { return converter_.Writer().PcmHeader(); }

 private:
  TMp3ToWav_Stream_NewAC converter_;
};
