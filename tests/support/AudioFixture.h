#pragma once

#include <QString>
#include <QStringList>

// Media for the tests, generated with the ffmpeg command into a folder the
// caller owns. Returns the file's path, or an empty string when ffmpeg failed.
QString MakeAudioFile(const QString &folder, const QString &name, const QStringList &arguments);

// A sine tone of the given length through LAME: CBR at the bit rate when
// kbps > 0, else VBR at quality 2. The ID3v2 tag comes first.
QString MakeToneMp3(const QString &folder, const QString &name, int rate, double seconds, int kbps);
