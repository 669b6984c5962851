/*
 * Loads a Flash movie from a path or from bytes and readies its sound stream, reporting progress
 * as status text. Both ways in end in prepareStream, which hands the stream the reader and the
 * movie's frame rate.
 */
#include "export/flash/TExtractFlashMp3.h"

#include <QDebug>

namespace {
const char kLongNote[] = "For .swf File, this part might take over 10 minutes. ";
}  // namespace

void TExtractFlashMp3::showStatus(const QString &text) const {
  // The status callback is optional; without one the text is dropped.
  if (status_) status_(text);
}

bool TExtractFlashMp3::Prepare(const QString &path, bool index) {
  showStatus(QStringLiteral("preparing...  1 / 3 ;  ") + QLatin1String(kLongNote));
  showStatus(QStringLiteral("preparing...  2 / 3 ;  ") + QLatin1String(kLongNote));
  QString error;
  const bool loaded = reader_.Load(path, &error);
  if (!loaded) qWarning() << "Flash sound:" << error;
  return prepareStream(loaded, index);
}

bool TExtractFlashMp3::PrepareBytes(const QByteArray &movie, bool index) {
  return prepareStream(reader_.LoadFromBytes(movie), index);
}

bool TExtractFlashMp3::prepareStream(bool loaded, bool index) {
  showStatus(QStringLiteral("preparing...  3 / 3 ;  ") + QLatin1String(kLongNote));
  const SwfHeader &header = reader_.Header();
  // The stream is prepared even after a failed load, but index is then passed as false. The caller
  // learns of the failure from the result.
  stream_.Prepare(&reader_, header.rateInteger, header.rateFraction, index && loaded);
  showStatus(QStringLiteral("processing.................."));
  return loaded;
}

void TExtractFlashMp3::GetFrameInfo(int *frameCount, quint8 *rateInteger,
                                    quint8 *rateFraction) const {
  *frameCount = stream_.FrameCount();
  *rateInteger = reader_.Header().rateInteger;
  *rateFraction = reader_.Header().rateFraction;
}
