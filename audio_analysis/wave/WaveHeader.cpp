/*
 * Moves a wave header between a stream's bytes and a TWavHeaderRec one field at a time, so the
 * record's layout in memory never matters. Reading judges nothing: ReadWavHeader fills what it can
 * and IsValidWavHeader then looks at the four tags. For writing, InitPcmWavHeader comes first, the
 * caller adds rate, channels and sizes, and WavHeaderBytes turns the record into bytes.
 */
#include "audio_analysis/wave/WaveHeader.h"

#include "audio_analysis/wave/LittleEndian.h"

#include <cstring>

namespace {

// The tags have no terminating zero, so exactly four bytes are compared; a string compare would
// run on into the next field.
bool tagIs(const char (&tag)[4], const char *text) { return std::memcmp(tag, text, 4) == 0; }

void setTag(char (&tag)[4], const char *text) { std::memcpy(tag, text, 4); }

}  // namespace

bool ReadWavHeader(QIODevice &stream, TWavHeaderRec &header) {
  // Without this reset a reused record would keep the ExtraSize of an earlier sound.
  header = TWavHeaderRec();
  stream.seek(0);
  LeReader in(stream);
  in.bytes(header.RiffTag, 4);
  header.RiffSize = in.value<quint32>();
  in.bytes(header.WaveTag, 4);
  in.bytes(header.FmtTag, 4);
  header.FmtSize = in.value<quint32>();
  header.FormatTag = in.value<quint16>();
  header.Channels = in.value<quint16>();
  header.SampleRate = in.value<quint32>();
  header.ByteRate = in.value<quint32>();
  header.BlockAlign = in.value<quint16>();
  header.BitsPerSample = in.value<quint16>();
  // After any other size the next four bytes are taken as the data tag, so a fmt chunk of 40 bytes
  // normally fails IsValidWavHeader.
  if (header.FmtSize == 18) header.ExtraSize = in.value<quint16>();
  in.bytes(header.DataTag, 4);
  if (tagIs(header.DataTag, "fact")) {
    in.value<quint32>();  // fact size
    in.value<quint32>();  // fact data
    in.bytes(header.DataTag, 4);
  }
  header.DataSize = in.value<quint32>();
  return true;
}

void InitPcmWavHeader(TWavHeaderRec &header) {
  setTag(header.RiffTag, "RIFF");
  setTag(header.WaveTag, "WAVE");
  setTag(header.FmtTag, "fmt ");
  setTag(header.DataTag, "data");
  header.FmtSize = 16;
  header.FormatTag = 1;
}

bool IsValidWavHeader(const TWavHeaderRec &header) {
  return tagIs(header.RiffTag, "RIFF") && tagIs(header.WaveTag, "WAVE") &&
         tagIs(header.FmtTag, "fmt ") && tagIs(header.DataTag, "data");
}

// Gives 44 bytes for fmt size 16 and 46 for 18.
QByteArray WavHeaderBytes(const TWavHeaderRec &header) {
  QByteArray bytes;
  bytes.append(header.RiffTag, 4);
  AppendLe(bytes, header.RiffSize);
  bytes.append(header.WaveTag, 4);
  bytes.append(header.FmtTag, 4);
  AppendLe(bytes, header.FmtSize);
  AppendLe(bytes, header.FormatTag);
  AppendLe(bytes, header.Channels);
  AppendLe(bytes, header.SampleRate);
  AppendLe(bytes, header.ByteRate);
  AppendLe(bytes, header.BlockAlign);
  AppendLe(bytes, header.BitsPerSample);
  if (header.FmtSize == 18) AppendLe(bytes, header.ExtraSize);
  bytes.append(header.DataTag, 4);
  AppendLe(bytes, header.DataSize);
  return bytes;
}
