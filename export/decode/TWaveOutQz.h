#pragma once

#include "export/decode/TAuFileOutQz.h"

#include <QByteArray>

// Writes the input as a RIFF/WAVE stream: a 44-byte PCM header, or a 68-byte
// extensible one for more than 2 channels or more than 16 bits, then the PCM.
// The header announces the size the input announced; at the end the data is
// zero-padded up to it, or, when that size was unknown or the run was
// stopped, the header's sizes are patched to what was written.
class TWaveOutQz : public TAuFileOutQz {
 public:
  enum class WavType { Pcm, ExtensiblePcm };

  static constexpr int kPcmHeaderBytes = 44;
  static constexpr int kExtensibleHeaderBytes = 68;

  // Runs the output with or without the header; false when it could not start.
  bool Convert(bool writeHeader);

  WavType Type() const { return wavType_; }
  // The PCM header record of the last conversion, also when it was not
  // written (or the extensible one was).
  const QByteArray &PcmHeader() const { return pcmHeader_; }
  const QByteArray &ExtensibleHeader() const { return extensibleHeader_; }

  static QByteArray MakePcmHeader(quint16 channels, quint32 rate, quint16 bits, quint32 dataBytes);
  static QByteArray MakeExtensibleHeader(quint16 channels, quint32 rate, quint16 bits,
                                         quint32 dataBytes);

 protected:
  void Prepare() override;
  bool DoOutput() override;
  void Finish() override;

 private:
  void patchSizes();
  void padToAnnounced();

  WavType wavType_ = WavType::Pcm;
  bool writeHeader_ = true;
  QByteArray pcmHeader_;
  QByteArray extensibleHeader_;
  qint64 headerStart_ = 0;
  qint64 headerBytes_ = 0;
};
