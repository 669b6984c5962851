/*
 * Compares a waveform file's leading tag with the expected one, first byte for byte and then by
 * number, so a file "0.90" against "1.00" gives kWformOlder.
 */
#include "audio_analysis/wave/WformVersion.h"

#include "platform/win/RegularFile.h"

#include <QFile>

#include <cmath>

namespace {

bool readNumber(const QByteArray &tag, double &value) {
  bool ok = false;
  value = tag.toDouble(&ok);
  return ok && std::isfinite(value);
}

}  // namespace

int CompareWformVersion(const QString &expected, const QString &fileName) {
  QFile file(fileName);
  if (!file.exists()) return kWformMissing;
  if (!OpenRegularFile(file, fileName)) return kWformNotNumber;
  const QByteArray tag = file.read(4);
  const QByteArray want = expected.toLatin1();
  if (tag == want) return kWformSameVersion;
  double fileNumber = 0;
  double expectedNumber = 0;
  if (tag.size() < 4 || !readNumber(tag, fileNumber)) return kWformNotNumber;
  readNumber(want, expectedNumber);
  return expectedNumber > fileNumber ? kWformOlder : kWformNewer;
}
