#include "export/mpeg/TAtl_Mp3SilFrameCreater.h"

#include "export/mpeg/TMpegAudio_Frame.h"

#include <QIODevice>

namespace {

constexpr int kLastBitrateIndex = 14;
constexpr int kSilenceKbps = 32;
constexpr int kSubbands = 32;
constexpr int kAllocationBits = 4;
constexpr int kJointStereo = 1;
constexpr int kCrcBytes = 2;

// Even a silent Layer I frame spells out 4 allocation bits per sub-band and
// channel (one channel above the joint-stereo bound). Layers II and III need
// far less than a 32 kbit/s frame holds.
int layerIAllocationBits(const MpegFrame &frame) {
  if (frame.layerId != MpegLayer::kI) return 0;
  if (frame.channelMode == MpegFrame::kMono) return kSubbands * kAllocationBits;
  const int bound = frame.channelMode == kJointStereo ? 4 * (frame.modeExtension + 1) : kSubbands;
  return (kSubbands + bound) * kAllocationBits;
}

int payloadBits(const MpegFrame &frame) {
  return (frame.FrameLength() - MpegFrame::kHeaderBytes - (frame.protection ? kCrcBytes : 0)) * 8;
}

// 32 kbit/s, or the next rate up when that frame is too short for its own
// allocation (MPEG-1 Layer I in stereo at 44.1 and 48 kHz): a decoder would
// read the next frame's header as allocation and make noise.
void setSilentBitRate(TAtl_Mp3SilFrameCreater &creator) {
  creator.SetBitRate(kSilenceKbps);
  MpegFrame &frame = creator.Template();
  while (payloadBits(frame) < layerIAllocationBits(frame) &&
         frame.bitrateIndex < kLastBitrateIndex) {
    ++frame.bitrateIndex;
  }
}

}  // namespace

TAtl_Mp3SilFrameCreater::TAtl_Mp3SilFrameCreater() {
  template_.versionId = MpegVersion::k1;
  template_.layerId = MpegLayer::kIII;
  template_.sampleRateIndex = 0;
  template_.channelMode = 0;
  template_.modeExtension = 0;
  template_.emphasis = 0;
  SetBitRate(128);
}

void TAtl_Mp3SilFrameCreater::SetBitRate(int kbps) {
  for (int index = 1; index <= kLastBitrateIndex; ++index) {
    if (MpegBitRateKbps(template_.versionId, template_.layerId, index) >= kbps) {
      template_.bitrateIndex = index;
      return;
    }
  }
  template_.bitrateIndex = kLastBitrateIndex;
}

void TAtl_Mp3SilFrameCreater::BuildHeader() {
  const MpegFrame &t = template_;
  template_.header[0] = 0xFF;
  template_.header[1] = quint8(0xE0 + t.versionId * 8 + t.layerId * 2 + (t.protection ? 0 : 1));
  template_.header[2] = quint8(t.bitrateIndex * 16 + t.sampleRateIndex * 4 + (t.padding ? 2 : 0) +
                               (t.privateBit ? 1 : 0));
  template_.header[3] = quint8(t.channelMode * 64 + t.modeExtension * 16 + (t.copyright ? 8 : 0) +
                               (t.original ? 4 : 0) + t.emphasis);
}

void TAtl_Mp3SilFrameCreater::WriteFrame() {
  const int length = template_.FrameLength();
  if (length < MpegFrame::kHeaderBytes) return;
  output_.append(reinterpret_cast<const char *>(template_.header), MpegFrame::kHeaderBytes);
  output_.append(length - MpegFrame::kHeaderBytes, '\0');
}

bool AppendSilentMp3Frame(QIODevice &source, QIODevice &destination) {
  TMpegAudio_Frame reader;
  if (!reader.ReadFromStream(source) || !reader.IsValid()) return false;
  TAtl_Mp3SilFrameCreater creator;
  creator.Template() = reader.FirstFrame();
  setSilentBitRate(creator);
  creator.BuildHeader();
  creator.WriteFrame();
  return destination.write(creator.Output()) == creator.Output().size();
}
