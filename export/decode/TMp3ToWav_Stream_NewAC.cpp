/*
 * Joins reader and writer once; SetStreams closes the reader first, so the next Convert decodes
 * the new stream.
 */
#include "export/decode/TMp3ToWav_Stream_NewAC.h"

TMp3ToWav_Stream_NewAC::TMp3ToWav_Stream_NewAC() { writer_.SetInput(&input_); }

void TMp3ToWav_Stream_NewAC::SetStreams(QIODevice *mp3, QIODevice *wav) {
  input_.CloseReader();
  input_.SetStream(mp3);
  writer_.AssignStream(wav);
}

bool TMp3ToWav_Stream_NewAC::Convert(bool writeHeader) { return writer_.Convert(writeHeader); }
