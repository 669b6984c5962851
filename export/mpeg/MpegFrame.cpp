/*
 * Recognises and decodes four-byte MPEG audio frame headers and works out frame sizes from them.
 * Decode checks nothing, so IsHeader has to accept the bytes first. The decoded codes index the
 * two rate tables, and FrameLength combines both rates; a 0 from either lookup means unknown and
 * gives length 0.
 */
#include "export/mpeg/MpegFrame.h"

namespace {

// kbit/s by [MPEG-1 or not][layer I, II, III][index 0..15]. MPEG-2.5 uses the
// MPEG-2 rows.
constexpr short kBitRates[2][3][16] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}};

// Hz by [version code][index 0..2].
constexpr int kSampleRates[4][3] = {
    {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};

}  // namespace

int MpegBitRateKbps(int versionId, int layerId, int bitrateIndex) {
  if (versionId < 0 || versionId > 3 || versionId == MpegVersion::kReserved) return 0;
  if (layerId < MpegLayer::kIII || layerId > MpegLayer::kI) return 0;
  if (bitrateIndex < 0 || bitrateIndex > 15) return 0;
  const int standard = versionId == MpegVersion::k1 ? 0 : 1;
  const int layer = MpegLayer::kI - layerId;  // I, II, III -> 0, 1, 2
  return kBitRates[standard][layer][bitrateIndex];
}

int MpegSampleRate(int versionId, int sampleRateIndex) {
  // The reserved version passes this check and gets its 0 from the table's empty row.
  if (versionId < 0 || versionId > 3 || sampleRateIndex < 0 || sampleRateIndex > 2) return 0;
  return kSampleRates[versionId][sampleRateIndex];
}

bool MpegFrame::IsHeader(const uchar *bytes) {
  // The sync is eleven set bits: all of byte 0 and the top three of byte 1, hence above 0xDF. The
  // caller must have four readable bytes.
  return bytes[0] == 0xFF && bytes[1] > 0xDF && ((bytes[1] >> 3) & 3) != MpegVersion::kReserved &&
         ((bytes[1] >> 1) & 3) != 0 && bytes[2] < 0xF0 && bytes[2] > 0x0F &&
         ((bytes[2] >> 2) & 3) != 3 && (bytes[3] & 3) != 2;
}

MpegFrame MpegFrame::Decode(const uchar *bytes) {
  MpegFrame frame;
  for (int i = 0; i < kHeaderBytes; ++i) frame.header[i] = bytes[i];
  frame.versionId = (bytes[1] >> 3) & 3;
  frame.layerId = (bytes[1] >> 1) & 3;
  // The bit is inverted in the header: 0 means that a CRC follows.
  frame.protection = (bytes[1] & 1) == 0;
  frame.bitrateIndex = bytes[2] >> 4;
  frame.sampleRateIndex = (bytes[2] >> 2) & 3;
  frame.padding = (bytes[2] & 2) != 0;
  frame.privateBit = (bytes[2] & 1) != 0;
  frame.channelMode = bytes[3] >> 6;
  frame.modeExtension = (bytes[3] >> 4) & 3;
  frame.copyright = (bytes[3] & 8) != 0;
  frame.original = (bytes[3] & 4) != 0;
  frame.emphasis = bytes[3] & 3;
  return frame;
}

int MpegFrame::Coefficient() const {
  // Layer I frames hold 384 samples in every version (48 x 8); layers II and
  // III hold 1152, except layer III of MPEG-2 and 2.5 with 576.
  if (layerId == MpegLayer::kI) return 48;
  // The coefficient is samples per frame divided by 8 bits: 1152 / 8 = 144 here, 576 / 8 = 72
  // below.
  if (versionId == MpegVersion::k1 || layerId == MpegLayer::kII) return 144;
  return 72;
}

int MpegFrame::PaddingSize() const {
  if (!padding) return 0;
  return layerId == MpegLayer::kI ? 4 : 1;
}

int MpegFrame::FrameLength() const {
  const qint64 bitsPerSecond = qint64(BitRateKbps()) * 1000;
  const int rate = SampleRate();
  // Guards the divisions below; a default record ends here too.
  if (bitsPerSecond == 0 || rate == 0) return 0;
  // Layer I counts in 4-byte slots, so the cut happens before the slots are
  // multiplied out.
  if (layerId == MpegLayer::kI) return int(12 * bitsPerSecond / rate) * 4 + PaddingSize();
  // MPEG-1 layer III at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 is cut to 417, or 418 with
  // padding.
  return int(Coefficient() * bitsPerSecond / rate) + PaddingSize();
}

int MpegFrame::VbrHeaderOffset() const {
  const bool mono = channelMode == kMono;
  // Four header bytes plus side information of 17 or 32 bytes; below it is 9 or 17. A CRC is not
  // counted.
  if (versionId == MpegVersion::k1) return mono ? 21 : 36;
  return mono ? 13 : 21;
}
