#pragma once

#include <QString>

// MP3 tones shared by the engine tests, made once per test binary: 3 s at
// 48 kHz CBR 128 kbps (384-byte frames, never padded) and 3 s at 44.1 kHz VBR,
// each behind an ID3v2 tag and LAME's "Info" frame.
struct BassTestFiles {
  QString cbr;
  QString vbr;
  QString folder;
};
const BassTestFiles &TestMp3s();

// LAME's encoder delay plus the decoder delay its tag declares.
constexpr qint64 kLameDelaySamples = 1105;
constexpr qint64 kCbrFrameBytes = 384;
