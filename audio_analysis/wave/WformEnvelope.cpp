/*
 * Sorts a waveform file into one of four states, comparing the envelope's tag only once the file
 * has been read whole, so a damaged file with a current tag still counts as unreadable.
 */
#include "audio_analysis/wave/WformEnvelope.h"

#include "audio_analysis/wave/twaveHandle.h"
#include "platform/win/RegularFile.h"

#include <QFile>

WformEnvelope ReadWformEnvelope(const QString &fileName) {
  QFile file(fileName);
  if (!file.exists()) return WformEnvelope::Missing;
  twaveHandle volume;
  if (!OpenRegularFile(file, fileName) || !volume.ReadVolFrom(file))
    return WformEnvelope::Unreadable;
  return volume.Version == kEnvelopeVersion ? WformEnvelope::Current : WformEnvelope::Other;
}
