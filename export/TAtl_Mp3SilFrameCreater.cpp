/*
 * Makes one silent MPEG audio frame that matches an existing stream, so it can be written beside
 * that stream's sound. The first frame read from the source serves as template; only its bitrate
 * is changed, then its fields are packed into the four header bytes and the rest of the frame is
 * filled with zeros. The order matters: the bitrate is looked up for the template's version and
 * layer, and both the header and the frame length follow from the bitrate.
 */
#include "export/TAtl_Mp3SilFrameCreater.h"

#include "export/TMpegAudio_Frame.h"

#include <QIODevice>

namespace {
constexpr int kLastBitrateIndex = 14;
constexpr int kSilenceKbps = 32;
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
  // Takes the lowest bitrate that reaches `kbps`: in MPEG-1 layer III, 32 gives index 1 and 128
  // gives index 9. A request above the table ends at the last index.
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
  // Bitrate index 9 with sample rate index 0 and no flags gives 9 * 16 = 0x90.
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
  creator.SetBitRate(kSilenceKbps);
  creator.BuildHeader();
  creator.WriteFrame();
  return destination.write(creator.Output()) == creator.Output().size();
}
