#pragma once

#include "export/convert/TMp3OneFileSetup.h"
#include "export/convert/TQzDxMp3Writer.h"

// The MP3 writer of the one-file export: encodes with the caller's coder into
// the caller's stream (neither is owned), with silence around the section.
class TQzDxMp3Writer_1File : public TQzDxMp3Writer {
 public:
  TQzDxMp3Writer_1File();

  void Setup(const TMp3OneFileSetup &setup);
  void SetOutputStream(QIODevice *stream) { output_ = stream; }
  void SetSilenceAfterMs(qint32 ms) { silenceAfterMs_ = ms; }

  // The caller's stream needs no opening or closing.
  HRESULT OpenOutput() override { return S_OK; }
  HRESULT CloseOutput() override { return S_OK; }
  // Encodes the rest, writes the silence after, and with the close switch
  // flushes and closes the coder's stream.
  HRESULT EndOfStream() override;

 protected:
  bool sectionsAreFiles_ = false;
};
