/*
 * Makes one pair of tone MP3s for the tests and measures ID3v2 tags.
 */
#include "BassTestFiles.h"

#include "support/AudioFixture.h"

#include <QFile>
#include <QTemporaryDir>

const BassTestFiles &TestMp3s() {
  static QTemporaryDir folder;
  static const BassTestFiles files{MakeToneMp3("bass-sweep-48k-cbr128-3s.mp3", 48000, 3, 128),
                                   MakeToneMp3("bass-sweep-44k-vbr-3s.mp3", 44100, 3, 0),
                                   folder.path()};
  return files;
}

qint64 Id3TagBytes(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray head = file.read(10);
  if (!head.startsWith("ID3")) return 0;
  qint64 size = 0;
  // Each size byte holds 7 bits, highest first: 0, 0, 2, 1 gives 2 * 128 + 1 = 257, and 267 with
  // the header.
  for (int i = 6; i < 10; ++i) size = (size << 7) | (head[i] & 0x7f);
  return size + 10;
}
