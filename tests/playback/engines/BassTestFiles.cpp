/*
 * Makes the tone MP3s on the first call and hands out the same paths on later ones.
 */
#include "BassTestFiles.h"

#include "support/AudioFixture.h"

#include <QTemporaryDir>

const BassTestFiles &TestMp3s() {
  static QTemporaryDir folder;
  static const BassTestFiles files{MakeToneMp3("bass-sweep-48k-cbr128-3s.mp3", 48000, 3, 128),
                                   MakeToneMp3("bass-sweep-44k-vbr-3s.mp3", 44100, 3, 0),
                                   folder.path()};
  return files;
}
