#pragma once

#include "export/convert/TQzDxMp3Writer_1File_Fast.h"

class TMP3DirectSave;

// The one-file writer of direct mode: the buffers are compressed MPEG audio
// frames, copied to the direct saver as they are, and silence is silent
// frames. With the direct flag off it is the fast one-file writer.
class TQzDxMp3Write_1file_Extract : public TQzDxMp3Writer_1File_Fast {
 public:
  void SetDirectSave(TMP3DirectSave *saver) { saver_ = saver; }
  void SetDirectMode(bool on) { direct_ = on; }
  bool DirectMode() const { return direct_; }

  HRESULT Write(const char *buffer, qint64 bytes, double seconds) override;
  // Direct mode: silent frames, the nearest whole number.
  void WriteSilence(double seconds) override;
  void AppendSilenceMs(qint32 ms) override;
  // Direct mode: the saver writes it with the next section.
  void WriteLeadingSilence() override;
  // Direct mode: the silence after each section; nothing is encoded.
  void EndSection() override;
  // Direct mode: nothing more (the last section has its silence).
  void FinishAll() override;
  HRESULT EndOfStream() override;

 protected:
  // Direct mode starts no coder: only the leading silence is written.
  void InitEncoder() override;

 private:
  TMP3DirectSave *saver_ = nullptr;  // the caller's
  bool direct_ = false;
};

// The same for the engine converters.
class TQzDxMp3Write_1file_Extract_OutEngine : public TQzDxMp3Write_1file_Extract {};
