// Loads arbitrary bytes as a ".wForm" file the way the waveform view does and
// resamples the picture to a view of the width and page span the first bytes
// give, checking that what the view builds stays within its bound.
#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/waveview/WavePaging.h"
#include "foundation/QzMessageBox.h"

#include <QBuffer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

class SilentMessageBox : public IMessageBoxPresenter {
 public:
  int Show(const QString &, int, int) override { return kIdOk; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static SilentMessageBox box;
  SetMessageBoxPresenter(&box);
  if (size < 4) return 0;
  const int width = data[0] | (data[1] & 0x3F) << 8;  // up to 16383 px
  const qint32 spanMs = data[2] | data[3] << 8;
  QByteArray bytes(reinterpret_cast<const char *>(data + 4), static_cast<qsizetype>(size - 4));
  QBuffer file(&bytes);
  file.open(QIODevice::ReadOnly);
  TwaveformPicInfo picture;
  if (!picture.LoadPictureFrom(file, size % 2 == 0)) return 0;
  const qint64 loaded = picture.Pairs.size() / 2;
  if (picture.Resample(PointsPerSecondFor(width, spanMs))) {
    if (picture.Resampled.size() / 2 > std::max(loaded, TwaveformPicInfo::kMostResampledPairs))
      std::abort();
    picture.ScaleToHeight(60, 32);
  }
  return 0;
}
