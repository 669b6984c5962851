#pragma once

#include <QtGlobal>

class QIODevice;
class TLameCoder;

// What the caller of a one-file MP3 export hands its converter and main
// writer: the coder and the memory stream (both the caller's), the silence
// around each section, the two coder switches and whether sections are files.
struct TMp3OneFileSetup {
  TLameCoder *coder = nullptr;
  QIODevice *stream = nullptr;
  qint32 silenceBeforeMs = 0;
  qint32 silenceAfterMs = 0;
  bool startCoder = true;  // start the coder's stream when the format is known
  bool closeCoder = true;  // flush and close it at the end
  // Each section is a file of its own (the silence after it ends the file),
  // not a piece of one file.
  bool sectionsAreFiles = false;
};
