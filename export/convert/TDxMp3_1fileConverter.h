#pragma once

#include "export/convert/TDxAudioConverter.h"
#include "export/convert/TMp3OneFileSetup.h"

// Appends the converted audio as an MP3 section to the caller's memory
// stream, encoded by the caller's coder, with silence around it.
class TDxMp3_1fileConverter : public TDxAudioConverter {
 public:
  std::unique_ptr<TQzDxWriter_Base> CreateWriter(int index) override;
  void SetWriterProgress(WriterProgress progress) override;

  virtual void Setup(const TMp3OneFileSetup &setup) { setup_ = setup; }
  // Replaces the stream on the converter and on its main writer.
  void SetOutputStream(QIODevice *stream);
  void SetSilenceAfterMs(qint32 ms);
  // The silence that goes before the next section, through the main writer.
  void WriteLeadingSilence();

 protected:
  // The one-file writer classes of this converter.
  virtual std::unique_ptr<TQzDxWriter_Base> MakeOneFileWriter();
  // What the main writer (index 0) gets of the setup.
  virtual void SetUpMainWriter(TQzDxWriter_Base *writer);

  TMp3OneFileSetup setup_;
  TQzDxWriter_Base *secondOneFileWriter_ = nullptr;  // index 1
};
