#pragma once

#include <QByteArray>
#include <QtGlobal>

// Codes of the header's version and layer fields.
namespace MpegVersion {
constexpr int k25 = 0;  // MPEG-2.5
constexpr int kReserved = 1;
constexpr int k2 = 2;
constexpr int k1 = 3;
}  // namespace MpegVersion

namespace MpegLayer {
constexpr int kIII = 1;
constexpr int kII = 2;
constexpr int kI = 3;
}  // namespace MpegLayer

// kbit/s of a bit-rate index (1 to 14) for a version and layer code; 0 for
// index 0 (free format), 15, the reserved version or layer code 0.
int MpegBitRateKbps(int versionId, int layerId, int bitrateIndex);

// Hz of a sample-rate index (0 to 2); 0 for index 3 or the reserved version.
int MpegSampleRate(int versionId, int sampleRateIndex);

// One MPEG audio frame header (MPEG-1, MPEG-2 and MPEG-2.5, layers I to III),
// decoded. A default record is the reset state: its version, sample-rate,
// mode, mode-extension and emphasis values are ones no header can carry.
struct MpegFrame {
  bool found = false;
  qint64 position = 0;  // of the header: in a search window, or in the stream
  int size = 0;         // frame length in bytes
  bool xing = false;    // the six bytes after the header are zero
  quint8 header[4] = {};
  int versionId = MpegVersion::kReserved;
  int layerId = 0;
  bool protection = false;  // a 16-bit CRC follows the header
  int bitrateIndex = 0;
  int sampleRateIndex = 3;
  bool padding = false;
  bool privateBit = false;
  int channelMode = 4;  // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
  int modeExtension = 4;
  bool copyright = false;
  bool original = false;
  int emphasis = 2;

  static constexpr int kHeaderBytes = 4;
  static constexpr int kMono = 3;

  // The header test on 4 bytes: sync, a known version and layer, a bit-rate
  // index other than free format (0) and 15, a known sample rate and an
  // emphasis other than the reserved 2. Free-format frames are refused, as
  // their length can't be told from the header.
  static bool IsHeader(const uchar *bytes);
  // The fields of 4 header bytes; found, position, size and xing keep their defaults.
  static MpegFrame Decode(const uchar *bytes);

  int BitRateKbps() const { return MpegBitRateKbps(versionId, layerId, bitrateIndex); }
  int SampleRate() const { return MpegSampleRate(versionId, sampleRateIndex); }
  // Bytes per kbit/s and Hz: a frame holds Coefficient() x 8 samples per channel.
  int Coefficient() const;
  int PaddingSize() const;
  // Frame length in bytes, header included; 0 when the rate fields are empty.
  int FrameLength() const;
  // Offset of a Xing or VBRI header from the frame start: after the side
  // information, which is shorter for mono and for MPEG-2 and 2.5.
  int VbrHeaderOffset() const;
};

// A Xing or VBRI header: what an encoder of variable bit rate records in the
// first frame about the whole stream.
struct MpegVbrHeader {
  bool found = false;
  QByteArray kind;  // "Xing" or "VBRI"
  quint32 frames = 0;
  quint32 bytes = 0;
  quint8 scale = 0;   // quality
  QByteArray vendor;  // 8 bytes, Xing only
};
