/*
 * Builds MP3 streams in memory. make() has encode() run the tones PCM through LAME, then sets an
 * ID3v2 tag before the audio and the Lyrics3 and ID3v1 blocks behind it, noting the offsets where
 * the audio begins and ends. encode() asks for the encoder's tag frame after the flush and lays it
 * over the start of the stream. A failure comes back as empty bytes, with the reason in *error if
 * given.
 */
#include "support/Mp3Fixtures.h"

#include "support/MediaFixtures.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <algorithm>

namespace Mp3Fixtures {
namespace {

constexpr int kTonesRate = MediaFixtures::kTonesRate;

void appendBigEndian(QByteArray *bytes, quint32 value, int count) {
  for (int i = count - 1; i >= 0; --i) bytes->append(char((value >> (8 * i)) & 0xFF));
}

quint32 readBigEndian32(const QByteArray &bytes, qsizetype at) {
  quint32 value = 0;
  // char may be signed: without the cast a byte of 0x80 or more would set all the higher bits.
  for (qsizetype i = at; i < at + 4; ++i) value = (value << 8) | quint8(bytes.at(i));
  return value;
}

// Seven bits to a byte, the top bit clear, as ID3v2 stores sizes: 134 becomes 00 00 01 06. Bits
// from 2^28 up are dropped.
QByteArray syncSafe(quint32 value) {
  QByteArray bytes;
  for (int shift = 21; shift >= 0; shift -= 7) bytes.append(char((value >> shift) & 0x7F));
  return bytes;
}

// A text frame of version 2.3 or 2.4 (sizes below 128 read the same in both).
QByteArray textFrame(const QByteArray &id, const QByteArray &text) {
  QByteArray frame = id;
  // The size counts the encoding byte but not the ten-byte frame header: "Fixture" gives 8.
  appendBigEndian(&frame, quint32(text.size() + 1), 4);
  frame.append(2, '\0');  // flags
  frame.append('\0');     // ISO-8859-1
  frame.append(text);
  return frame;
}

// LAME's tag frame rewritten as Fraunhofer's: the same header, silence, and
// a VBRI header at byte 36 with LAME's frame and byte counts.
QByteArray vbriFrame(const QByteArray &lameTag) {
  qsizetype at = lameTag.indexOf("Xing");
  if (at < 0) at = lameTag.indexOf("Info");
  // Both counts end 16 bytes past the mark, and the VBRI header takes 26 bytes from byte 36, hence
  // 62.
  if (at < 0 || at + 16 > lameTag.size() || lameTag.size() < 62) return {};
  const quint32 frames = readBigEndian32(lameTag, at + 8);
  const quint32 bytes = readBigEndian32(lameTag, at + 12);
  QByteArray vbri = lameTag.left(4) + QByteArray(32, '\0') + "VBRI";
  appendBigEndian(&vbri, 1, 2);    // version
  appendBigEndian(&vbri, 576, 2);  // delay
  appendBigEndian(&vbri, 75, 2);   // quality
  // VBRI puts bytes before frames, the reverse of the Xing order read above.
  appendBigEndian(&vbri, bytes, 4);
  appendBigEndian(&vbri, frames, 4);
  appendBigEndian(&vbri, 0, 2);  // table entries
  appendBigEndian(&vbri, 1, 2);  // table scale
  appendBigEndian(&vbri, 2, 2);  // entry bytes
  appendBigEndian(&vbri, 0, 2);  // frames per entry
  // Filled to the length of LAME's frame, so that the audio frame after it stays where it was.
  vbri.append(lameTag.size() - vbri.size(), '\0');
  return vbri;
}

LameConfig configFor(const Recipe &recipe) {
  LameConfig config;
  config.inputRate = kTonesRate;
  config.outputRate = recipe.rate;
  config.channels = recipe.channels;
  config.mode = recipe.mode;
  config.crc = recipe.crc;
  config.writeVbrHeader = recipe.vbrFrame != VbrFrame::None;
  if (recipe.kbps > 0) {
    config.bitrateKbps = recipe.kbps;
  } else {
    config.vbr = true;
    config.bitrateKbps = 8;  // LAME raises it to the lowest rate it allows
  }
  return config;
}

bool encode(const Recipe &recipe, QByteArray *mp3, QString *error) {
  const QByteArray pcm = tonesPcm(recipe.channels);
  if (pcm.isEmpty()) {
    if (error) *error = QStringLiteral("ffmpeg could not decode the tones");
    return false;
  }
  LameEncoder encoder;
  if (!encoder.beInitStream(configFor(recipe), error)) return false;
  const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
  // Counted over all channels: 2 s of stereo is 88200 frames, 176400 samples. Rounding to whole
  // frames before multiplying keeps the channels paired, and the PCM's own length caps longer
  // recipes.
  const qsizetype total =
      std::min<qsizetype>(pcm.size() / 2, qsizetype(recipe.seconds * kTonesRate) * recipe.channels);
  const int chunk = encoder.samplesPerChunk();
  for (qsizetype at = 0; at < total; at += chunk) {
    if (!encoder.beEncodeChunk(samples + at, int(std::min<qsizetype>(chunk, total - at)), mp3)) {
      if (error) *error = QStringLiteral("LAME failed to encode");
      return false;
    }
  }
  if (!encoder.beDeinitStream(mp3)) {
    if (error) *error = QStringLiteral("LAME failed to flush");
    return false;
  }
  if (recipe.vbrFrame == VbrFrame::None) return true;
  const QByteArray tag = recipe.vbrFrame == VbrFrame::Vbri ? vbriFrame(encoder.vbrHeaderFrame())
                                                           : encoder.vbrHeaderFrame();
  if (tag.isEmpty() || tag.size() > mp3->size()) {
    if (error) *error = QStringLiteral("LAME gave no tag frame");
    return false;
  }
  // Overwrites in place at byte 0, so mp3 must have been empty when encoding began.
  mp3->replace(0, tag.size(), tag);
  return true;
}

}  // namespace

// Decoded once per channel count. The lock is held while decoding, so a second caller waits for
// the result; an empty one is kept too and not tried again.
QByteArray tonesPcm(int channels) {
  static QMutex mutex;
  static QHash<int, QByteArray> cache;
  QMutexLocker lock(&mutex);
  if (!cache.contains(channels)) {
    cache[channels] = MediaFixtures::decodeWithFfmpeg(
        MediaFixtures::file(MediaFixtures::Media::TonesWav), kTonesRate, channels);
  }
  return cache[channels];
}

QByteArray id3v2Tag(bool footer, qint64 statedSize) {
  QByteArray frames =
      textFrame("TIT2", "Fixture") + textFrame("TSIZ", QByteArray::number(statedSize));
  if (!footer) frames.append(100, '\0');  // padding (a tag with a footer has none)
  QByteArray tag = "ID3";
  tag.append(char(footer ? 4 : 3)).append('\0').append(char(footer ? 0x10 : 0));
  // The stated size leaves out the ten-byte header and the footer: with the default statedSize it
  // is 34 with a footer, 134 with the padding.
  tag += syncSafe(quint32(frames.size())) + frames;
  // The footer is the header again under its own mark: version, flags and size are copied.
  if (footer) tag += QByteArray("3DI") + tag.mid(3, 7);
  return tag;
}

// The fields must add up to exactly 128 bytes, since readers look for "TAG" that far from the end
// of the file.
QByteArray id3v1Tag() {
  QByteArray tag = "TAG";
  tag += QByteArray("Fixture title").leftJustified(30, '\0');
  tag += QByteArray("Fixture artist").leftJustified(30, '\0');
  tag += QByteArray("Fixture album").leftJustified(30, '\0');
  tag += "2024";
  tag += QByteArray("comment").leftJustified(28, '\0');
  tag.append('\0').append(char(3)).append(char(12));  // ID3v1.1 track 3, genre 12
  return tag;
}

QByteArray lyrics3Block() {
  const auto field = [](const QByteArray &id, const QByteArray &data) {
    return id + QByteArray::number(data.size()).rightJustified(5, '0') + data;
  };
  const QByteArray block = "LYRICSBEGIN" + field("IND", "11") +
                           field("LYR", "[00:01]Fixture lyrics\r\n[00:02]More") +
                           field("ETT", "Fixture");
  // The size runs from LYRICSBEGIN through the last field, without its own six digits or the end
  // mark: here 78, written "000078". A reader steps back by it from the end.
  return block + QByteArray::number(block.size()).rightJustified(6, '0') + "LYRICS200";
}

Mp3 make(const Recipe &recipe, QString *error) {
  QByteArray audio;
  if (!encode(recipe, &audio, error)) return {};
  Mp3 mp3;
  if (recipe.id3v2 != Id3v2::None) mp3.bytes = id3v2Tag(recipe.id3v2 == Id3v2::Footer);
  mp3.audioStart = mp3.bytes.size();
  mp3.bytes += audio;
  mp3.audioEnd = mp3.bytes.size();
  // Lyrics3 goes first because ID3v1 has to be the last 128 bytes.
  if (recipe.lyrics3) mp3.bytes += lyrics3Block();
  if (recipe.id3v1) mp3.bytes += id3v1Tag();
  return mp3;
}

Probe probe(const QString &path) { return FfmpegPeer::read(path); }

bool save(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace Mp3Fixtures
