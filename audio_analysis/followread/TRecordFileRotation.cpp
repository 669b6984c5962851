/*
 * Clears leftovers of earlier recordings, then searches round the numbers from the one after the
 * last used, so successive recordings do not share a name.
 */
#include "audio_analysis/followread/TRecordFileRotation.h"

#include "foundation/QzMessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The base name with its extension replaced by ending (which brings its own point or not).
QString withEnding(const QString &baseFile, const QString &ending) {
  const QFileInfo info(baseFile);
  const QString suffix = info.suffix();
  const QString stem =
      suffix.isEmpty() ? baseFile : baseFile.left(baseFile.size() - suffix.size() - 1);
  return stem + ending;
}

// Runs 1, 2, 3, 0 and round again when starting from 0.
int nextNumber(int n) { return n + 1 > TRecordFileRotation::kLastNumber ? 0 : n + 1; }
}  // namespace

QString TRecordFileRotation::NewRecordFileName(const QString &baseFile) {
  for (int k = 0; k <= kLastNumber; ++k) {
    const QString stale = withEnding(baseFile, QString::number(k) + QStringLiteral(".wav"));
    if (QFileInfo::exists(stale)) QFile::remove(stale);
  }
  int n = nextNumber(m_last);
  QString candidate = withEnding(baseFile, QString::number(n) + QStringLiteral(".wav"));
  int takenInARow = 0;
  while (QFileInfo::exists(candidate)) {
    // The third taken name ends the search; m_last stays as it was, so the next call starts from
    // the same number.
    if (++takenInARow == kLastNumber) {
      QzMessageBox(QStringLiteral(" temp file can not be written! \r\n\r\n") +
                   QDir::toNativeSeparators(candidate));
      return {};
    }
    n = nextNumber(n);
    candidate = withEnding(baseFile, QStringLiteral(".%1.wav").arg(n));
  }
  m_last = n;
  return candidate;
}
