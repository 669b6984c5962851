/*
 * Pure calculations for the transport controls plus file matching that reads the disk. The scale
 * functions turn bar positions and durations into numbers by stepped integer ranges. The file
 * functions compare the extension that LowerFileExt returns: ResolveMediaPath first asks
 * IsCompanionFile, which in turn includes IsTextSubtitleFile, and searches the folder only for
 * such files.
 */
#include "shell/main_window/MainTransportRules.h"

#include "foundation/MediaFileKinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 11> kSpeedStepTable = {2, 3, 4, 8, 12, 16, 24, 32, 48, 64, 128};
constexpr int kVolumeClickStep = 5;
constexpr int kRmProbeBytes = 1024;

}  // namespace

QString FormatTime(qint64 seconds) {
  if (seconds < 0) return {};
  const qint64 minutes = seconds / 60;
  const QString secs = QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
  // The leading blank keeps both forms six characters long: 5999 seconds give " 99:59" and 6000
  // give "100:00".
  if (minutes < 100) return QStringLiteral(" %1:").arg(minutes, 2, 10, QLatin1Char('0')) + secs;
  if (minutes < 1000) return QStringLiteral("%1:").arg(minutes, 3, 10, QLatin1Char('0')) + secs;
  return {};
}

int SliderTickFrequency(qint64 durationMs) {
  if (durationMs < 120000) return 10;
  if (durationMs < 600000) return 30;
  if (durationMs < 1800000) return 90;
  if (durationMs < 5400000) return 300;
  return 600;
}

int SpeedPercentAt(int p) {
  p = std::clamp(p, 0, 255);
  // The clamp above keeps the index within the table's 11 entries: 196 gives entry 0, so 200
  // percent, and 255 gives entry 10, so 12800.
  if (p > 195) return kSpeedStepTable[std::size_t((p - 195) / 6)] * 100;
  // The ranges join without a jump: 170 gives 150 percent, 171 gives 152 and 195 gives 200.
  if (p > 170) return (p - 170) * 10 / 5 + 150;
  if (p > 120) return p - 120 + 100;
  if (p > 100) return 100;
  return p / 2 + 50;
}

QString SpeedLabelText(int percent) {
  return QStringLiteral(" %1 ").arg(percent / 100.0, 0, 'f', 2);
}

int VolumeAfterRelease(int p, bool offThumb, bool rightOfThumb) {
  const int step = offThumb ? (rightOfThumb ? kVolumeClickStep : -kVolumeClickStep) : 0;
  return std::clamp(p + step, 0, 255);
}

bool IsTextSubtitleFile(const QString &path) {
  static const QStringList kinds = {".smi", ".sami", ".smil", ".ssa", ".ass", ".krc"};
  return kinds.contains(LowerFileExt(path));
}

bool IsCompanionFile(const QString &path) {
  static const QStringList kinds = {".srt", ".idx", ".sub", ".rar", ".lrc", ".rtf", ".wform"};
  return kinds.contains(LowerFileExt(path)) || IsTextSubtitleFile(path);
}

bool HasVideoByExt(const QString &path, const QStringList &videoExts) {
  const QString ext = LowerFileExt(path);
  // The content alone decides for this extension, whatever the video list holds; a file that can't
  // be opened counts as having no video.
  if (ext == QLatin1String(".rm")) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(kRmProbeBytes);
    return head.contains("video") || head.contains("Video");
  }
  return videoExts.contains(ext) || IsDvdtFile(path) || IsVobFile(path) || IsIfoFile(path);
}

QString ResolveMediaPath(const QString &path, const QStringList &videoExts,
                         const QStringList &audioExts) {
  if (!IsCompanionFile(path)) return path;
  const QFileInfo info(path);
  const QString folder = info.path() + QLatin1Char('/');
  const QStringList parts = info.fileName().split(QLatin1Char('.'));
  // Starting at size - 2 drops the last extension: "a.en.srt" tries "a.en", then "a". The list
  // entries must carry their own dot.
  for (qsizetype k = parts.size() - 2; k >= 0; --k) {
    const QString base = parts.mid(0, k + 1).join(QLatin1Char('.'));
    if (base.isEmpty()) continue;
    for (const QStringList *list : {&videoExts, &audioExts})
      for (const QString &ext : *list)
        if (QFileInfo(folder + base + ext).isFile()) return folder + base + ext;
  }
  return path;
}
