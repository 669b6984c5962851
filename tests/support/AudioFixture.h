#pragma once

#include <QString>
#include <QStringList>

// Media for the tests, generated once with the ffmpeg command into the shared
// media cache (see MediaFixtures) under the given name, which must name the
// recipe. Returns the file's path, or an empty string when ffmpeg failed.
QString MakeAudioFile(const QString &name, const QStringList &arguments);

// A sweep tone of the given length through LAME: CBR at the bit rate when
// kbps > 0, else VBR at quality 2. The ID3v2 tag comes first.
QString MakeToneMp3(const QString &name, int rate, double seconds, int kbps);

// Size of the file's ID3v2 tag, header included; 0 without one, -1 when the
// file can't be read.
qint64 Id3TagBytes(const QString &path);
