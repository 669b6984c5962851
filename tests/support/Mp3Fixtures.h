#pragma once

#include "platform/lame/LameEncoder.h"
#include "support/FfmpegPeer.h"

#include <QByteArray>
#include <QList>
#include <QString>

// MP3 streams made in memory for the frame-reader and encoder tests: the
// "tones" media (MediaFixtures) decoded by ffmpeg at 44100 Hz, encoded through
// our LAME layer at the recipe's rate (LAME resamples), then wrapped in the
// tags the recipe asks for.
namespace Mp3Fixtures {

// What stands in the first frame.
enum class VbrFrame {
  None,  // LAME writes no tag frame: the first frame is audio
  Lame,  // LAME's own: "Info" for constant, "Xing" for variable bit rate
  Vbri,  // a VBRI header in LAME's tag frame, with LAME's frame and byte counts
};

enum class Id3v2 { None, Plain, Footer };

struct Recipe {
  int rate = 44100;  // of the MP3
  int channels = 2;
  LameMode mode = LameMode::Auto;
  int kbps = 128;  // constant bit rate; 0 = variable
  double seconds = 2.0;
  bool crc = false;
  VbrFrame vbrFrame = VbrFrame::None;
  Id3v2 id3v2 = Id3v2::None;
  bool id3v1 = false;
  bool lyrics3 = false;
};

struct Mp3 {
  QByteArray bytes;
  qint64 audioStart = 0;  // first byte after the ID3v2 tag
  qint64 audioEnd = 0;    // first byte of the tags at the end
};

// Empty bytes, with the reason in *error, when ffmpeg or LAME failed.
Mp3 make(const Recipe &recipe, QString *error = nullptr);

// The tags on their own. The ID3v2 tag holds a title and a "TSIZ" frame
// stating statedSize; with a footer it is version 2.4, else 2.3 with padding.
QByteArray id3v2Tag(bool footer, qint64 statedSize = 12345);
QByteArray id3v1Tag();
QByteArray lyrics3Block();

// 16-bit PCM of the tones media at 44100 Hz with the given channel count.
QByteArray tonesPcm(int channels);

// What ffprobe reads from a file's first audio stream.
using Probe = FfmpegPeer::Reading;
Probe probe(const QString &path);

// Writes bytes to a file (for ffprobe and ffmpeg); false on failure.
bool save(const QString &path, const QByteArray &bytes);

}  // namespace Mp3Fixtures
