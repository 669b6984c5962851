#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Media files for tests and benchmarks, generated with the `ffmpeg` command the
// first time they are asked for and kept in a cache folder under the system's
// temporary folder (one per recipe version), so every test process of a run
// shares them. Each file is made under a name of its own maker, then renamed
// into place, so parallel test processes may ask at once.
//
// The "tones" media: 10 s, 44100 Hz stereo; a sweep rising from 300 Hz by
// 200 Hz per second over the whole file (left; the right channel is the same at
// half level), sounding for 1.5 s of every 2 s, silent for the other 0.5 s.
// The frequency changes with time, so a stretch of decoded audio can be placed
// on the timeline to the sample (see locateIn).
namespace MediaFixtures {

enum class Media {
  TonesWav,      // PCM 16-bit WAV
  TonesMp3Cbr,   // MP3 128 kbit/s constant
  TonesMp3Vbr,   // MP3 variable (LAME quality 4), with a Xing header
  TonesM4a,      // AAC in MP4
  TonesOgg,      // Vorbis in Ogg
  SpeechWav,     // 8 s mono 16 kHz: noise bursts shaped like syllables (0.15-0.4 s) and pauses
  VideoMp4,      // 4 s 320x240 10 fps MPEG-4 video + AAC tones
  VideoMkv,      // 4 s 320x240 10 fps MPEG-4 video + Vorbis tones in Matroska
  VideoOnlyMp4,  // 2 s video, no audio stream
  EmptyFile,     // zero bytes, named .mp3
  TruncatedMp3,  // the CBR MP3 cut after 20 kB
  GarbageMp3,    // 64 kB of pseudo-random bytes named .mp3
  WavNamedMp3,   // the WAV under an .mp3 name
  TwoAudioMkv,   // VideoMkv's video with two Vorbis streams: tones ("eng"), 440 Hz sine ("deu")
  TwoAudioMka,   // the same two audio streams without video, in Matroska audio
  VideoVob,      // 4 s MPEG-2 video + MP2 tones in an MPEG program stream (DVD's .vob)
  VideoRm,  // 4 s RealVideo 1.0 + AC-3 tones in RealMedia, sound and picture closely interleaved
};

inline constexpr int kTonesSeconds = 10;
inline constexpr int kTonesRate = 44100;
inline constexpr int kVideoSeconds = 4;

// Full path of the file; empty (with the reason in *error) when ffmpeg failed.
QString file(Media media, QString *error = nullptr);

// Subtitles of the tones' first three sentences, one a sounding stretch.
inline constexpr char kTonesSrt[] =
    "1\n00:00:00,000 --> 00:00:01,500\nFirst tone\n\n"
    "2\n00:00:02,000 --> 00:00:03,500\nSecond tone\n\n"
    "3\n00:00:04,000 --> 00:00:05,500\nThird tone\n\n";

// A lesson in folder: the tones MP3 as "lesson.mp3" with the given subtitles
// beside it as "lesson.srt". The MP3's path, or empty with the reason in *error.
QString toneLesson(const QString &folder, const char *srt, QString *error);

// A long tones MP3 for benchmarks (the 10 s pattern repeated), CBR or VBR.
QString longMp3(int minutes, bool vbr, QString *error = nullptr);
// The same with the channel count and rate given: CBR at 128 kbit/s for two
// channels at 32 kHz and up, 64 kbit/s otherwise.
QString longMp3(int minutes, bool vbr, int channels, int rate, QString *error = nullptr);

// Decodes a file as the ffmpeg command does (FfmpegPeer) to interleaved s16le
// at the given rate and channel count; empty on failure. The reference our
// decoders are held to.
QByteArray decodeWithFfmpeg(const QString &path, int rate = kTonesRate, int channels = 2);

// Where a stretch of 16-bit interleaved audio (channels as given) lies within a
// reference of the same format: the sample frame index of the best match,
// searched in [fromFrame, toFrame]; -1 when nothing matches closely.
long locateIn(const QByteArray &reference, const QByteArray &stretch, int channels, long fromFrame,
              long toFrame);

// The cache folder.
QString cacheDir();

// Makes a file into the cache folder under name (which must name its recipe): make writes it to
// the path given, true on success. A file already there is taken as it is. Returns the file's
// path, or empty (with the reason in *error) when making failed.
using Maker = std::function<bool(const QString &path, QString *error)>;
QString cached(const QString &name, QString *error, const Maker &make);

}  // namespace MediaFixtures
