#include "support/AudioFixture.h"

#include "support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

QString MakeAudioFile(const QString &name, const QStringList &arguments) {
  const QString path = QDir(MediaFixtures::cacheDir()).filePath(name);
  if (QFileInfo::exists(path)) return path;
  // Parallel test processes may make the same file: each writes its own, the
  // first rename wins.
  const QString part =
      QDir(MediaFixtures::cacheDir())
          .filePath(QString("part%1-%2").arg(QCoreApplication::applicationPid()).arg(name));
  QProcess ffmpeg;
  ffmpeg.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments +
                             QStringList{part});
  const bool made = ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
  if (!made || !QFile::rename(part, path)) QFile::remove(part);
  return QFileInfo::exists(path) ? path : QString();
}

QString MakeToneMp3(const QString &name, int rate, double seconds, int kbps) {
  // A sweep, so that output shifted by whole periods still differs.
  const QString source =
      QString("aevalsrc=sin(2*PI*(200+300*t)*t)*0.5:s=%1:d=%2").arg(rate).arg(seconds);
  QStringList args{"-f", "lavfi", "-i", source, "-c:a", "libmp3lame"};
  args += kbps > 0 ? QStringList{"-b:a", QString("%1k").arg(kbps)} : QStringList{"-q:a", "2"};
  args += QStringList{"-id3v2_version", "3", "-metadata", "title=Fixture"};
  return MakeAudioFile(name, args);
}

qint64 Id3TagBytes(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray head = file.read(10);
  if (!head.startsWith("ID3")) return 0;
  qint64 size = 0;
  for (int i = 6; i < 10; ++i) size = (size << 7) | (head[i] & 0x7f);
  return size + 10;
}
