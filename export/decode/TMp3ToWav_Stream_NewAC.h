#pragma once

#include "export/decode/TWMInQz.h"
#include "export/decode/TWaveOutQz.h"

class QIODevice;

// An MP3 stream to a WAV stream: the WAV writer over the MP3 reader. The
// caller keeps both streams.
class TMp3ToWav_Stream_NewAC {
 public:
  TMp3ToWav_Stream_NewAC();

  void SetStreams(QIODevice *mp3, QIODevice *wav);
  // False when the run could not start; ErrorText says what went wrong.
  bool Convert(bool writeHeader);
  QString ErrorText() const { return writer_.ErrorText(); }
  const TWaveOutQz &Writer() const { return writer_; }

 private:
  TMp3InQz input_;
  TWaveOutQz writer_;
};
