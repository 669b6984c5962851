/*
 * Builds Flash movies in memory, from PCM samples down to the bits of the file. SoundMovie cuts
 * the PCM into movie frames, packs each share as raw PCM, ADPCM or MP3, wraps it with Tag and
 * leaves the file header and optional compression to Movie. ADPCM codes are chosen by running the
 * project's own decoder, and MP3 data is encoded in one go and then dealt out frame by frame.
 * Nothing is kept between calls.
 */
#include "export/flash/SwfBuilder.h"

#include "export/decode/TDVIADPCMCvtr.h"
#include "export/mpeg/MpegFrame.h"
#include "platform/lame/LameEncoder.h"

#include <QtEndian>

#include <zlib.h>

#include <climits>
#include <cmath>
#include <vector>

namespace SwfBuilder {
namespace {

constexpr int kSoundBlock = 19;
constexpr int kShowFrame = 1;
constexpr int kSoundHead = 18;
constexpr int kPacketSamples = 4096;

// Low byte first; only the low 16 bits of the value are written, which also stores negative
// samples in two's complement.
void appendLe16(QByteArray &out, int value) {
  out.append(char(value & 0xFF));
  out.append(char((value >> 8) & 0xFF));
}

void appendLe32(QByteArray &out, quint32 value) {
  appendLe16(out, int(value & 0xFFFF));
  appendLe16(out, int(value >> 16));
}

// A rate that is not listed gets index 3, the same as 44100.
int rateIndexOf(int rate) {
  switch (rate) {
    case 5512:
      return 0;
    case 11025:
      return 1;
    case 22050:
      return 2;
    default:
      return 3;
  }
}

class BitWriter {
 public:
  void Write(quint32 value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      // A zero byte is added whenever a new one is begun, so only 1 bits need setting and the
      // unused end of the last byte stays 0. Writing 15 in 5 bits and then a 0 bit gives 01111000
      // in the first byte.
      if (used_ == 0) bytes_.append('\0');
      if ((value >> i) & 1) bytes_[bytes_.size() - 1] = char(bytes_.back() | (0x80 >> used_));
      used_ = (used_ + 1) % 8;
    }
  }
  const QByteArray &Bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
  int used_ = 0;
};

// The code that brings the channel closest to the sample, found by trying all.
quint8 bestCode(qint16 sample, const TDVIADPCMCvtr::Channel &channel) {
  quint8 best = 0;
  int bestError = INT_MAX;
  for (quint8 code = 0; code < 16; ++code) {
    // DecodeCode changes the channel it is given, so each code is tried on a fresh copy. On a tie
    // the lower code wins.
    TDVIADPCMCvtr::Channel trial = channel;
    const int error = std::abs(TDVIADPCMCvtr::DecodeCode(code, trial) - sample);
    if (error < bestError) {
      bestError = error;
      best = code;
    }
  }
  return best;
}

// Walks from header to header and stops at the first bytes that are no header or at a frame that
// is cut off. *samplesPerFrame is left alone when no frame is found, so the caller sets a default
// first.
QList<QByteArray> mp3Frames(const QByteArray &mp3, int *samplesPerFrame) {
  QList<QByteArray> frames;
  qsizetype at = 0;
  while (at + 4 <= mp3.size()) {
    const auto *head = reinterpret_cast<const uchar *>(mp3.constData() + at);
    if (!MpegFrame::IsHeader(head)) break;
    const MpegFrame frame = MpegFrame::Decode(head);
    const int length = frame.FrameLength();
    if (length <= 0 || at + length > mp3.size()) break;
    *samplesPerFrame = frame.Coefficient() * 8;
    frames.append(mp3.mid(at, length));
    at += length;
  }
  return frames;
}

QByteArray encodeMp3(const QByteArray &pcm, int rate, int channels, QString *error) {
  LameEncoder encoder;
  LameConfig config;
  config.inputRate = rate;
  config.outputRate = rate;
  config.channels = channels;
  config.bitrateKbps = rate >= 32000 ? 128 : 32;
  if (!encoder.beInitStream(config, error)) return {};
  QByteArray mp3;
  // The length counts 16-bit values over all channels, not sample pairs.
  encoder.beEncodeChunk(reinterpret_cast<const qint16 *>(pcm.constData()), int(pcm.size() / 2),
                        &mp3);
  encoder.beDeinitStream(&mp3);
  return mp3;
}

}  // namespace

QByteArray Tag(int code, const QByteArray &data, bool longHeader) {
  QByteArray out;
  // The short header packs the code above a 6-bit length, where 63 means that a 32-bit length
  // follows; so 62 bytes is the longest short tag. A sound block of 54 bytes gets (19 << 6) | 54 =
  // 0x04F6.
  if (data.size() < 63 && !longHeader) {
    appendLe16(out, (code << 6) | int(data.size()));
  } else {
    appendLe16(out, (code << 6) | 0x3F);
    appendLe32(out, quint32(data.size()));
  }
  return out + data;
}

QByteArray SoundStreamHead(int compression, int rateIndex, bool sixteenBit, bool stereo,
                           int samplesPerFrame) {
  // Rate index in bits 2 and 3, then the 16-bit flag, then stereo. ADPCM at 11025 Hz, 16-bit mono,
  // gives 0x06 here and 0x16 in the second byte.
  const char format = char((rateIndex << 2) | (sixteenBit ? 2 : 0) | (stereo ? 1 : 0));
  QByteArray data;
  data.append(format);  // playback format
  data.append(char((compression << 4) | format));
  appendLe16(data, samplesPerFrame);
  return data;
}

QByteArray Movie(const QByteArray &tags, quint8 rateInteger, quint8 rateFraction,
                 quint16 frameCount, bool compressed) {
  // The stage rectangle in twips, 550 x 400 pixels: 15-bit fields.
  BitWriter rect;
  rect.Write(15, 5);
  // With the 5-bit width this makes 65 bits, so the rectangle takes 9 bytes. 11000 is 550 x 20.
  for (quint32 value : {0u, 11000u, 0u, 8000u}) rect.Write(value, 15);
  QByteArray body = rect.Bytes();
  // The rate is a little-endian 8.8 number, so the fraction comes first: 12.5 frames a second is
  // 128, then 12.
  body.append(char(rateFraction));
  body.append(char(rateInteger));
  appendLe16(body, frameCount);
  body += tags;
  body += Tag(0, {});
  QByteArray out(compressed ? "CWS" : "FWS");
  out.append(char(8));
  // The length is that of the uncompressed movie, even for CWS, and these first 8 bytes are never
  // compressed.
  appendLe32(out, quint32(8 + body.size()));
  if (!compressed) return out + body;
  uLongf packedSize = compressBound(uLong(body.size()));
  QByteArray packed(qsizetype(packedSize), '\0');
  compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
           reinterpret_cast<const Bytef *>(body.constData()), uLong(body.size()));
  // compress() has replaced the worst-case bound with the real size; without the cut, zero bytes
  // would trail the data.
  packed.resize(qsizetype(packedSize));
  return out + packed;
}

QByteArray AdpcmBlock(const qint16 *pcm, int samples, int channels, int codeBits) {
  BitWriter bits;
  bits.Write(quint32(codeBits - 2), 2);
  TDVIADPCMCvtr::Channel state[2];
  for (int start = 0; start < samples; start += kPacketSamples) {
    const int count = std::min(kPacketSamples, samples - start);
    for (int c = 0; c < channels; ++c) {
      // Each packet restarts from a raw sample, while the step index carries over from the packet
      // before within the same block.
      state[c].Predictor = pcm[start * channels + c];
      bits.Write(quint16(state[c].Predictor), 16);
      bits.Write(state[c].StepIndex, 6);
    }
    // Starts at 1 because the packet header already holds sample 0.
    for (int i = 1; i < count; ++i) {
      for (int c = 0; c < channels; ++c) {
        const quint8 code = bestCode(pcm[(start + i) * channels + c], state[c]);
        // Moves the real state just as a decoder would, so the next code is chosen against what
        // will be heard and rounding errors don't pile up.
        TDVIADPCMCvtr::DecodeCode(code, state[c]);
        bits.Write(code, 4);
      }
    }
  }
  return bits.Bytes();
}

QByteArray TonePcm(int rate, int channels, double seconds) {
  const qint64 samples = qint64(rate * seconds);
  QByteArray pcm;
  pcm.reserve(qsizetype(samples * channels * 2));
  for (qint64 i = 0; i < samples; ++i) {
    const double t = double(i) / rate;
    const bool sounding = std::fmod(t, 2.0) < 1.5;
    // The pitch at time t is 300 + 200t Hz, with half a second of silence in every two. The second
    // channel has half the amplitude of the first, so swapped channels show.
    const double value = sounding ? 0.5 * std::sin(2 * M_PI * (300 * t + 100 * t * t)) : 0;
    for (int c = 0; c < channels; ++c) appendLe16(pcm, int(std::lround(value * 32767 / (c + 1))));
  }
  return pcm;
}

QByteArray SoundMovie(Sound sound, const QByteArray &pcm, int rate, int channels, int fps,
                      const Options &options, QString *error) {
  const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
  const qint64 total = pcm.size() / 2 / channels;
  // Rounded up, so a partial last frame is still written: 22050 samples at 11025 Hz and 25 frames
  // a second make 50.
  const int frames = int((total * fps + rate - 1) / rate);
  // Multiplying before dividing keeps the rounding from adding up: at 22050 Hz and 12 frames a
  // second the starts are 0, 1837, 3675, 5512.
  const auto frameStart = [&](qint64 f) { return std::min(total, f * rate / fps); };
  const int compression = sound == Sound::Mp3 ? 2 : sound == Sound::Adpcm ? 1 : 3;
  QByteArray tags = Tag(
      kSoundHead, SoundStreamHead(compression, rateIndexOf(rate), true, channels == 2, rate / fps),
      options.longTags);
  QList<QByteArray> mp3;
  int mp3Samples = 1152;
  if (sound == Sound::Mp3) {
    mp3 = mp3Frames(encodeMp3(pcm, rate, channels, error), &mp3Samples);
    if (mp3.isEmpty()) return {};
  }
  qsizetype mp3Used = 0;
  for (int f = 0; f < frames; ++f) {
    const qint64 from = frameStart(f), to = frameStart(f + 1);
    QByteArray data;
    if (sound == Sound::PcmLittle) {
      data = pcm.mid(qsizetype(from * channels * 2), qsizetype((to - from) * channels * 2));
    } else if (sound == Sound::Adpcm) {
      data = AdpcmBlock(samples + from * channels, int(to - from), channels, options.adpcmCodeBits);
    } else {
      // The MP3 frames whose start falls in this movie frame (the rest at the end).
      int count = 0;
      QByteArray frameBytes;
      // With 576 samples per MP3 frame and movie frames ending at 1837 and 3675, the first takes 4
      // MP3 frames (starts 0 to 1728) and the second 3 (2304 to 3456).
      while (mp3Used < mp3.size() && (qint64(mp3Used) * mp3Samples < to || f == frames - 1)) {
        frameBytes += mp3[mp3Used++];
        ++count;
      }
      if (count > 0) {
        appendLe16(data, count * mp3Samples);
        appendLe16(data, 0);  // seek samples
        data += frameBytes;
      }
    }
    // A movie frame in which no MP3 frame starts gets no sound block, only its ShowFrame.
    if (!data.isEmpty()) tags += Tag(kSoundBlock, data, options.longTags);
    tags += Tag(kShowFrame, {}, options.longTags);
  }
  const int declared = options.frameCount >= 0 ? options.frameCount : frames;
  return Movie(tags, quint8(fps), options.rateFraction, quint16(declared), options.compressed);
}

QByteArray ToneMovie(Sound sound, int rate, int channels, double seconds, int fps, bool compressed,
                     QString *error) {
  Options options;
  options.compressed = compressed;
  return SoundMovie(sound, TonePcm(rate, channels, seconds), rate, channels, fps, options, error);
}

}  // namespace SwfBuilder
