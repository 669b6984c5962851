/*
 * Makes the writers that append MP3 sections to a caller's stream and keeps them in step with the
 * settings. Values are stored in setup_ for a main writer still to be made and also passed to one
 * that exists, so the setters work before and after the writer's creation.
 */
#include "export/convert/TDxMp3_1fileConverter.h"

#include "export/convert/TQzDxMp3Writer_1File.h"

std::unique_ptr<TQzDxWriter_Base> TDxMp3_1fileConverter::MakeOneFileWriter() {
  return std::make_unique<TQzDxMp3Writer_1File>();
}

void TDxMp3_1fileConverter::SetUpMainWriter(TQzDxWriter_Base *writer) {
  // The cast is unchecked: an override of MakeOneFileWriter must return a TQzDxMp3Writer_1File or
  // a class derived from it.
  static_cast<TQzDxMp3Writer_1File *>(writer)->Setup(setup_);
}

std::unique_ptr<TQzDxWriter_Base> TDxMp3_1fileConverter::CreateWriter(int index) {
  std::unique_ptr<TQzDxWriter_Base> writer = MakeOneFileWriter();
  writer->SetProgressCallback(writerProgress_);
  if (index == 0) SetUpMainWriter(writer.get());
  // A plain pointer without ownership; the returned unique_ptr owns the writer.
  if (index == 1) secondOneFileWriter_ = writer.get();
  return writer;
}

void TDxMp3_1fileConverter::SetWriterProgress(WriterProgress progress) {
  TDxAudioConverter::SetWriterProgress(progress);
  if (main_.writer) main_.writer->SetProgressCallback(std::move(progress));
}

void TDxMp3_1fileConverter::SetOutputStream(QIODevice *stream) {
  setup_.stream = stream;
  if (auto *writer = static_cast<TQzDxMp3Writer_1File *>(main_.writer.get()))
    writer->SetOutputStream(stream);
}

void TDxMp3_1fileConverter::SetSilenceAfterMs(qint32 ms) {
  setup_.silenceAfterMs = ms;
  if (auto *writer = static_cast<TQzDxMp3Writer_1File *>(main_.writer.get()))
    writer->SetSilenceAfterMs(ms);
}

void TDxMp3_1fileConverter::WriteLeadingSilence() {
  if (auto *writer = static_cast<TQzDxMp3Writer_1File *>(main_.writer.get()))
    writer->WriteLeadingSilence();
}
