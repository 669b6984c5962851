// Reads arbitrary bytes as a ".wForm" waveform data file (picture and volume
// parts) and as a WAV header; whatever loads is prepared for drawing and cut
// into sentences with both cutters.
#include "audio_analysis/wave/SentenceTimeline.h"
#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/wave/WaveHeader.h"
#include "audio_analysis/wave/twaveHandle.h"
#include "foundation/QzMessageBox.h"

#include <QBuffer>

#include <cstdint>

namespace {

class SilentMessageBox : public IMessageBoxPresenter {
 public:
  int Show(const QString &, int, int) override { return kIdOk; }
};

void drawPicture(QBuffer &file, bool strict) {
  TwaveformPicInfo picture;
  if (!picture.LoadPictureFrom(file, strict)) return;
  picture.Resample(picture.PointsPerSecond % 2 ? 100 : 1000);
  picture.ScaleToHeight(60, 64);
  picture.Rescale(32);
  picture.IndexToMs(picture.MsToIndex(picture.DurationMs));
}

void cutVolume(QBuffer &file) {
  twaveHandle h;
  if (!h.LoadVolFrom(file)) return;
  h.DetectSentences();
  BuildSrtTimeline(h, true, 100, "No_");
  h.DetectSentencesByPauses();
  BuildLrcTimeline(h, false, 30, "");
  QBuffer again;
  again.open(QIODevice::ReadWrite);
  h.SaveVolFile(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static SilentMessageBox box;
  SetMessageBoxPresenter(&box);
  QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  QBuffer file(&bytes);
  file.open(QIODevice::ReadOnly);
  drawPicture(file, size % 2 == 0);
  cutVolume(file);
  TWavHeaderRec header;
  ReadWavHeader(file, header);
  IsValidWavHeader(header);
  return 0;
}
