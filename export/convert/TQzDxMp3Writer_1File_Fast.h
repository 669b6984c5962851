#pragma once

#include "export/convert/TQzDxMp3Writer_1File.h"

// The one-file MP3 writer finished section by section: the coder stays open
// between sections.
class TQzDxMp3Writer_1File_Fast : public TQzDxMp3Writer_1File {
 public:
  // Encodes the rest of the chunk and the silence after the section, then
  // flushes the section out of the coder, so that a section's last frames
  // never land at the start of the next one (another file, or a repeat).
  virtual void EndSection();
  // After the last section: with the close switch, flushes and closes the coder.
  virtual void FinishAll();

 private:
  bool sectionFlushed_ = false;
};
