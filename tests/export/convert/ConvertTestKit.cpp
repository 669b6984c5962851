/*
 * Registers the filters, reads a WAV's samples back and measures how far two streams differ.
 * Nothing here fails a test by itself, so callers check for empty data and compare sizes: two
 * empty arrays differ by 0.
 */
#include "ConvertTestKit.h"

#include "audio_analysis/wave/WaveHeader.h"
#include "platform/filters/SystemFilters.h"
#include "playback/graph/BuiltinFilters.h"

#include <QFile>

#include <algorithm>
#include <cstdlib>

namespace ConvertTestKit {

void SetUpFilters() {
  // Static, so the folder lasts beyond this call, until the program ends.
  static QTemporaryDir userDir;
  static const bool done = [] {
    RegisterSystemFilters();
    SetUpBuiltinFilters(QStringLiteral(SONVERA_PROGRAM_DIR), userDir.path());
    return true;
  }();
  Q_UNUSED(done);
}

QByteArray WavData(const QString &path, int *channels, int *rate) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  TWavHeaderRec header;
  ReadWavHeader(file, header);
  if (!IsValidWavHeader(header)) return {};
  if (channels) *channels = header.Channels;
  if (rate) *rate = int(header.SampleRate);
  // Reads on from where ReadWavHeader left the file; a truncated file gives fewer bytes than
  // DataSize.
  return file.read(header.DataSize);
}

int MaxSampleDifference(const QByteArray &a, const QByteArray &b) {
  const auto *x = reinterpret_cast<const qint16 *>(a.constData());
  const auto *y = reinterpret_cast<const qint16 *>(b.constData());
  const qsizetype n = std::min(a.size(), b.size()) / 2;
  int worst = 0;
  // Taken in int: 32767 against -32768 is 65535, too large for qint16.
  for (qsizetype i = 0; i < n; ++i) worst = std::max(worst, std::abs(int(x[i]) - int(y[i])));
  return worst;
}

QString OutputPath(const QTemporaryDir &dir, const QString &name) { return dir.filePath(name); }

}  // namespace ConvertTestKit
