#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Flash movies for the sound-extraction tests and benchmarks, built in code:
// a header, a sound-stream head, one sound block and one ShowFrame per movie
// frame, and the end tag; stored plain ("FWS") or zlib-compressed ("CWS").
namespace SwfBuilder {

enum class Sound { PcmLittle, Adpcm, Mp3 };

struct Options {
  quint8 rateFraction = 0;
  bool compressed = false;
  bool longTags = false;  // every tag with the 6-byte header, even short ones
  int adpcmCodeBits = 4;  // the code-size field of ADPCM blocks (2 to 5)
  int frameCount = -1;    // the header's count; -1 the frames written
};

// A tag: the short header for data under 63 bytes unless longHeader.
QByteArray Tag(int code, const QByteArray &data, bool longHeader = false);
QByteArray SoundStreamHead(int compression, int rateIndex, bool sixteenBit, bool stereo,
                           int samplesPerFrame);
// The header, then the tags and the end tag.
QByteArray Movie(const QByteArray &tags, quint8 rateInteger, quint8 rateFraction,
                 quint16 frameCount, bool compressed);

// IMA ADPCM in the SWF layout: the 2-bit code-size field (codes of any size
// are written as 4-bit codes, so only the field lies), then packets of up to
// 4096 samples per channel.
QByteArray AdpcmBlock(const qint16 *pcm, int samples, int channels, int codeBits = 4);

// A sweep tone of 16-bit PCM (interleaved), rising like the media fixtures'.
QByteArray TonePcm(int rate, int channels, double seconds);

// A movie whose sound stream holds the PCM at rate (5512, 11025, 22050 or
// 44100) in frames of rate / fps samples; MP3 is encoded with LAME. Empty,
// with the reason in *error, when encoding failed.
QByteArray SoundMovie(Sound sound, const QByteArray &pcm, int rate, int channels, int fps,
                      const Options &options = {}, QString *error = nullptr);
QByteArray ToneMovie(Sound sound, int rate, int channels, double seconds, int fps, bool compressed,
                     QString *error = nullptr);

}  // namespace SwfBuilder
