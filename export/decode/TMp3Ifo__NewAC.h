#pragma once

#include "export/decode/TWMInQz.h"

// Facts about an MP3 stream without writing it: its format and the PCM bytes
// it decodes to. The caller keeps the stream.
class TMp3Ifo__NewAC {
 public:
  ~TMp3Ifo__NewAC() { input_.CloseReader(); }

  // Closes the reader and gives it the new stream.
  void SetStream(QIODevice *stream) {
    input_.CloseReader();
    input_.SetStream(stream);
  }
  TMp3InQz &Input() { return input_; }

 private:
  TMp3InQz input_;
};
