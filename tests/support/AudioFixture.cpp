#include "support/AudioFixture.h"

#include <QDir>
#include <QProcess>

QString MakeAudioFile(const QString &folder, const QString &name, const QStringList &arguments) {
  const QString path = QDir(folder).filePath(name);
  QProcess ffmpeg;
  ffmpeg.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments +
                             QStringList{path});
  if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) return {};
  return path;
}

QString MakeToneMp3(const QString &folder, const QString &name, int rate, double seconds,
                    int kbps) {
  // A sweep, so that output shifted by whole periods still differs.
  const QString source =
      QString("aevalsrc=sin(2*PI*(200+300*t)*t)*0.5:s=%1:d=%2").arg(rate).arg(seconds);
  QStringList args{"-f", "lavfi", "-i", source, "-c:a", "libmp3lame"};
  args += kbps > 0 ? QStringList{"-b:a", QString("%1k").arg(kbps)} : QStringList{"-q:a", "2"};
  args += QStringList{"-id3v2_version", "3", "-metadata", "title=Fixture"};
  return MakeAudioFile(folder, name, args);
}
