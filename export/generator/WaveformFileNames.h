#pragma once

#include <QString>

// Where the generator writes a media file's waveform: "<folder><name>.wForm",
// the folder being the media's own when none is given (ends with '/').
QString WaveformPathFor(const QString &media, const QString &folder);
// The first of "<name>.01.wForm" to "<name>.09.wForm" that does not exist;
// empty when all nine do.
QString FreeNumberedWaveformName(const QString &waveformPath);
