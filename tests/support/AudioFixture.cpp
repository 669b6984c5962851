/*
 * Makes audio files for tests by running ffmpeg through the media cache, and measures the ID3v2
 * tag at the front of a file. MakeToneMp3 only builds arguments; MakeAudioFile runs them.
 */
#include "support/AudioFixture.h"

#include "support/ChildWait.h"
#include "support/MediaFixtures.h"

#include <QFile>
#include <QProcess>

QString MakeAudioFile(const QString &name, const QStringList &arguments) {
  return MediaFixtures::cached(name, nullptr, [&](const QString &path, QString *) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-hide_banner", "-loglevel", "error", "-y"} + arguments +
                               QStringList{path});
    return WaitForChild(ffmpeg) && ffmpeg.exitCode() == 0;
  });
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
  // The size is stored in four bytes of 7 bits each, high byte first: 0, 0, 2, 1 gives 2 * 128 + 1
  // = 257, and 267 with the header.
  for (int i = 6; i < 10; ++i) size = (size << 7) | (head[i] & 0x7f);
  return size + 10;
}
