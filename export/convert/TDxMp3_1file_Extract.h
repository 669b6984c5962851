#pragma once

#include "export/convert/TDxMp3_1file_fastConverter.h"

class TMP3DirectSave;

// The fast one-file converter with a direct mode: the grabber sits between
// the splitter and the audio decoder and takes the compressed MP3 frames,
// which the direct saver copies without re-encoding.
class TDxMp3_1file_Extract : public TDxMp3_1file_fastConverter {
 public:
  // A sentence ends on its row's last sample, not with the buffer that holds it.
  TDxMp3_1file_Extract() { cutAtStop_ = true; }
  // The caller's saver.
  void SetDirectSave(TMP3DirectSave *saver) { saver_ = saver; }
  virtual void SetOutEngineMode(bool on) { direct_ = on; }
  // Direct mode: no frame is copied that sounds past this time (ms, -1 none).
  virtual void SetSoundLimitMs(qint32 ms);
  bool DirectMode() const { return direct_; }

  bool InsertGrabber(IBaseFilter *renderer, IBaseFilter *dspFilter, TDxWriterSlot &slot,
                     REFCLSID classId) override;
  // In direct mode each section's frames are led in by the silenced frames
  // before them that hold their bit reservoir.
  bool ConnectWriter(IBaseFilter *grabber, TDxWriterSlot &slot, int index,
                     const QString &name) override;

 protected:
  std::unique_ptr<TQzDxWriter_Base> MakeOneFileWriter() override;
  void SetUpMainWriter(TQzDxWriter_Base *writer) override;

  TMP3DirectSave *saver_ = nullptr;
  bool direct_ = false;
  qint32 soundLimitMs_ = -1;
};
