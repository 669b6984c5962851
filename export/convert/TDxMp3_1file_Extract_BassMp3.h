#pragma once

#include "export/convert/TDxMp3_1file_Extract_OutEngine.h"

#include <memory>

class TBassTransForm_Base;
class TBassTransForm_ExtractMp3;

// The sentence extractor for MP3 sources through the BASS library: in direct
// mode the MP3 bytes of each range are copied as they are, otherwise the
// range is decoded to PCM for the one-file MP3 writer. SetOutEngineMode
// before Prepare.
class TDxMp3_1file_Extract_BassMp3 : public TDxMp3_1file_Extract_OutEngine {
 public:
  TDxMp3_1file_Extract_BassMp3();
  ~TDxMp3_1file_Extract_BassMp3() override;

  // Chooses the decoder: the MP3 byte copier (on) or the PCM decoder (off).
  void SetOutEngineMode(bool on) override;
  void SetSoundLimitMs(qint32 ms) override;
  // Also gives the decoder the range in ms (-1 stays -1).
  void SetRange(qint64 start, qint64 stop) override;
  bool OpenEngine() override;
  bool RunEngine() override;
  qint64 GetEngineDurationMs() override;

 protected:
  void StopEngine() override;

 private:
  std::unique_ptr<TBassTransForm_Base> decoder_;
  TBassTransForm_ExtractMp3 *copier_ = nullptr;  // the decoder, in direct mode
};
