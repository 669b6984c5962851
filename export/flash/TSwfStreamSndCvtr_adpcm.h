#pragma once

#include "export/decode/TDVIADPCMCvtr.h"
#include "export/flash/TSwfStreamSndCvtr_Base.h"

// Decodes a frame's SWF ADPCM block: a 2-bit code-size field, then packets
// of up to 4096 samples per channel, each a 16-bit first sample and a 6-bit
// step index per channel, then 4-bit codes interleaved by channel; the last
// packet holds only the frame's remaining samples. Codes of another size
// give no PCM (the fitting makes it silence) and a log line.
class TSwfStreamSndCvtr_adpcm : public TSwfStreamSndCvtr_Base {
 public:
  static constexpr int kPacketSamples = 4096;

  TSwfStreamSndCvtr_adpcm(const QByteArray &wavHeader, int frameCount, quint8 rateInteger,
                          quint8 rateFraction, int bits);

  // samplesPerFrame 0: as many as the block holds.
  void SetStreamFormat(int channels, int samplesPerFrame, int packetSamples);
  void Decode(const char *data, qint64 length) override;

 private:
  TDVIADPCMCvtr decoder_;
  int channels_ = 1;
  int samplesPerFrame_ = 0;
  int packetSamples_ = kPacketSamples;
  bool reportedCodeSize_ = false;
};
