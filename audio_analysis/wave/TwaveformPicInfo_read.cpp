// Reading the picture part and preparing it for drawing.
#include "audio_analysis/wave/LittleEndian.h"
#include "audio_analysis/wave/TWformIfoMain_FileParser.h"
#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/wave/WformVersion.h"
#include "foundation/QzMessageBox.h"
#include "platform/win/RegularFile.h"

#include <QDebug>

#include <algorithm>

namespace {

// Version, points per second, samples per point, five statistics and pair count, in the order
// WritePictureHead lays them down: 21 bytes before the first pair.
constexpr qint64 kPictureHeadBytes = 4 + 4 + 4 + 5 + 4;

const char kDamaged[] = "This wave form file (.WForm) is damaged!";

}  // namespace

bool TwaveformPicInfo::LoadWaveformPicture(const QString &fileName, bool strict) {
  Loaded = false;
  const int version = CompareWformVersion(kWformVersion, fileName);
  // Both version messages appear whatever strict is; a file that can't be opened fails without
  // one.
  if (version == kWformNotNumber) {
    QzMessageBox("  bad wave form file (.WForm)  not reading error. ");
    return false;
  }
  if (version == kWformNewer) {
    QzMessageBox(
        "  The version of waveform file(.WForm) is higher than this program. Please update the "
        "program.");
    return false;
  }
  QFile file;
  if (!OpenRegularFile(file, fileName)) return false;
  return LoadPictureFrom(file, strict);
}

bool TwaveformPicInfo::LoadPictureFrom(QIODevice &file, bool strict) {
  Loaded = false;
  TWformIfoMain_FileParser head;  // the flags and table, whatever the version
  const bool headRead = head.ReadHeadBytes(file);
  if (strict && (!headRead || !head.IsValid())) {
    QzMessageBox(kDamaged);
    return false;
  }
  // Only a notice: loading goes on, since the pairs may still be readable.
  if (strict && head.IsUnfinished()) QzMessageBox("This wave form file (.WForm) is unfinished!");
  const TWformPartEntry &part = head.Parts[TWformIfoMain_FileParser::kPicturePart];
  const TWformPartEntry &volume = head.Parts[TWformIfoMain_FileParser::kVolumePart];
  // The volume part must fit too, although only the picture is read here, so a file cut short in
  // either part is refused.
  const bool partsInside = qint64(part.Offset) + part.Size <= file.size() &&
                           qint64(volume.Offset) + volume.Size <= file.size();
  if (!partsInside || !readPicture(file, part.Offset, part.Size)) {
    if (strict) QzMessageBox(kDamaged);
    return false;
  }
  Loaded = true;
  return true;
}

// The pairs must lie inside the file and fill the part when the table gives
// its size (a stopped run's table may not). Files are written at one
// resolution only: a head that claims another is damaged (and one claiming
// few points a second would make the views build a picture without bound).
bool TwaveformPicInfo::readPicture(QIODevice &file, qint64 offset, qint64 partSize) {
  if (!file.seek(offset)) return false;
  LeReader in(file);
  QByteArray version(4, '\0');
  in.bytes(version.data(), 4);
  const quint32 pointsPerSecond = in.value<quint32>();
  const quint32 samplesPerPoint = in.value<quint32>();
  quint8 stats[5];
  in.bytes(stats, 5);
  const quint32 pairCount = in.value<quint32>();
  const qint64 pairBytes = 2 * qint64(pairCount);
  // Bounding the count by the bytes left keeps a false count from asking for a huge read. With a
  // part size of 2021, exactly 2021 - 21 = 2000 bytes, or 1000 pairs, are accepted; a size of 0
  // skips that comparison.
  const qint64 room = file.size() - offset - kPictureHeadBytes;
  if (!in.ok() || pointsPerSecond != kPointsPerSecond || pairBytes > room ||
      (partSize > 0 && pairBytes != partSize - kPictureHeadBytes))
    return false;
  QByteArray pairs = file.read(pairBytes);
  if (pairs.size() != pairBytes) return false;
  // Members change only after every check has passed, so a refused file leaves the earlier
  // picture's values in place, with Loaded false.
  Version = version;
  PointsPerSecond = pointsPerSecond;
  SamplesPerPoint = samplesPerPoint;
  Peak = stats[0];
  Clip = stats[1];
  P90 = stats[2];
  Cap = stats[3];
  Mean = stats[4];
  PairCount = pairCount;
  DurationMs = qint64(pairCount) * 1000 / pointsPerSecond;
  Pairs = pairs;
  return true;
}

// Reads Pairs, so it belongs between a load and the first ScaleToHeight, which overwrites them
// with drawn values.
bool TwaveformPicInfo::Resample(quint32 pointsPerSecond) {
  if (pointsPerSecond == 0) {
    qWarning() << "SamplesRate=0 ";
    return false;
  }
  const qint64 oldCount = Pairs.size() / 2;
  const qint64 p = PointsPerSecond;
  const qint64 q = pointsPerSecond;
  // Before a load p is 0: the count becomes 0 and the loop with its divisions is skipped.
  const qint64 newCount = p == 0 ? 0 : oldCount * q / p;
  if (newCount > std::max(oldCount, kMostResampledPairs)) {
    qWarning() << "Waveform picture: no resampling of" << oldCount << "points to" << newCount;
    return false;
  }
  const auto *old = reinterpret_cast<const uchar *>(Pairs.constData());
  QByteArray result(2 * newCount, '\0');
  for (qint64 i = 0; i < newCount; ++i) {
    // New point i covers old points j to h, and neighbouring ranges meet without gaps. From 1000
    // to 400 a second, point 0 takes 0 to 1 and point 1 takes 2 to 4. When q exceeds p the range
    // can come out empty, so h is raised to j and an old pair is repeated.
    const qint64 j = std::min(i * p / q, oldCount - 1);
    const qint64 h = std::max(std::min((i + 1) * p / q - 1, oldCount - 1), j);
    uchar largest = 0;
    uchar smallest = 255;
    for (qint64 k = j; k <= h; ++k) {
      largest = std::max(largest, old[2 * k]);
      smallest = std::min(smallest, old[2 * k + 1]);
    }
    result[2 * i] = static_cast<char>(largest);
    result[2 * i + 1] = static_cast<char>(smallest);
  }
  Pairs = result;
  Resampled = result;
  PairCount = static_cast<quint32>(newCount);
  PointsPerSecond = pointsPerSecond;
  return true;
}

void TwaveformPicInfo::ScaleToHeight(quint8 height, qint32 gain) {
  Height = height;
  const qint64 half = height / 2;
  const qint64 ref = 2 * qint64(Clip) - 255;  // odd, never 0
  // Starting from Resampled each time keeps repeated gain changes from compounding.
  Pairs = Resampled;
  for (char &byte : Pairs) {
    const qint64 v = static_cast<uchar>(byte);
    // Distances from the middle, 127.5, are doubled to stay whole. With height 100, gain 32 and
    // Clip 200, ref is 145; a byte of 200 gives a = 145 and o = 25, drawn at 75.
    const qint64 a = gain * (2 * v - 255) / 32;
    const qint64 o = half * a / ref / 2;
    // The clamp holds louder bytes within 0 to 2 * half, which fits a byte even at height 255.
    byte = static_cast<char>(half + std::clamp(o, -half, half));
  }
}

// Truncates: at 100 points a second, 1234 ms gives index 123, which IndexToMs turns back into
// 1230.
qint64 TwaveformPicInfo::MsToIndex(qint64 ms) const { return ms * PointsPerSecond / 1000; }

qint64 TwaveformPicInfo::IndexToMs(qint64 index) const {
  return PointsPerSecond == 0 ? 0 : index * 1000 / PointsPerSecond;
}
