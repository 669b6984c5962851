#pragma once

#include <QString>
#include <QStringList>

// The main window's rules that need no window: the time text of the position
// labels, the slider's tick spacing, the speed bar's scale, the volume bar's
// click step, and which media file a companion file (subtitle, index,
// waveform) belongs to.

// " mm:ss" below 100 minutes, "mmm:ss" below 1000; empty for negative
// seconds and from 1000 minutes on.
QString FormatTime(qint64 seconds);
// Tick spacing of the position slider, in seconds, for a media of durationMs.
int SliderTickFrequency(qint64 durationMs);
// The playback speed in percent for speed-bar position p (0-255, 100 normal).
int SpeedPercentAt(int p);
// The speed label's text: the factor with two decimals between two blanks.
QString SpeedLabelText(int percent);
// The volume after a release on the volume bar at position p: a press off the
// thumb steps by 5 toward the click. Kept within 0-255.
int VolumeAfterRelease(int p, bool offThumb, bool rightOfThumb);

// Subtitle, index and waveform files opened as if they were media.
bool IsTextSubtitleFile(const QString &path);
bool IsCompanionFile(const QString &path);
// Whether the file shows a picture: an ".rm" file that names video in its
// first 1024 bytes, an extension of the video list, or a DVD file.
bool HasVideoByExt(const QString &path, const QStringList &videoExts);
// For a companion file, the first media file beside it whose name is the
// companion's name cut at a "." (longest first) plus a video, then an audio
// extension; any other path, or when none exists, the path itself.
QString ResolveMediaPath(const QString &path, const QStringList &videoExts,
                         const QStringList &audioExts);
