#include "audio_analysis/wave/WformEnvelope.h"

#include "audio_analysis/wave/twaveHandle.h"
#include "foundation/FileUtils.h"

#include <QFile>

WformEnvelope ReadWformEnvelope(const QString &fileName) {
  QFile file(fileName);
  if (!file.exists()) return WformEnvelope::Missing;
  twaveHandle volume;
  if (!OpenRegularFileToRead(file, fileName) || !volume.ReadVolFrom(file))
    return WformEnvelope::Unreadable;
  return volume.Version == kEnvelopeVersion ? WformEnvelope::Current : WformEnvelope::Other;
}
