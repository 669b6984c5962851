/*
 * Builds the path of a media file's waveform and finds a free numbered name beside it.
 */
#include "export/generator/WaveformFileNames.h"

#include <QFileInfo>

namespace {

const QString kExtension = QStringLiteral(".wForm");
constexpr int kLastNumber = 9;

}  // namespace

QString WaveformPathFor(const QString &media, const QString &folder) {
  const QFileInfo info(media);
  QString dir = folder.isEmpty() ? info.absolutePath() : folder;
  if (!dir.endsWith('/')) dir += '/';
  return dir + info.completeBaseName() + kExtension;
}

QString FreeNumberedWaveformName(const QString &waveformPath) {
  // Cuts six characters without checking them, so the path must already end in the extension:
  // "a.wForm" gives "a.01.wForm" first.
  const QString stem = waveformPath.chopped(kExtension.size());
  for (int n = 1; n <= kLastNumber; ++n) {
    const QString name = stem + QString::asprintf(".%02d", n) + kExtension;
    if (!QFileInfo::exists(name)) return name;
  }
  return {};
}
