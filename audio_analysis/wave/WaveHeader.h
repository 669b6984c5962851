#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// The RIFF/WAVE header as the readers keep it; little-endian in the file.
struct TWavHeaderRec {
  char RiffTag[4] = {};
  quint32 RiffSize = 0;  // file size minus 8, as stored; not checked
  char WaveTag[4] = {};
  char FmtTag[4] = {};
  quint32 FmtSize = 0;    // 16, or 18 when an extra-size word follows
  quint16 FormatTag = 0;  // 1 = PCM
  quint16 Channels = 0;
  quint32 SampleRate = 0;
  quint32 ByteRate = 0;
  quint16 BlockAlign = 0;  // bytes per sample frame, all channels
  quint16 BitsPerSample = 0;
  quint16 ExtraSize = 0;  // present only when FmtSize is 18
  char DataTag[4] = {};
  quint32 DataSize = 0;
};

// Reads the fields in file order from position 0, skipping one "fact" chunk
// before "data", and leaves the stream at the first data byte. Always true:
// fields past the end of a short stream stay 0, so callers check the result
// with IsValidWavHeader and test the rate and block align for 0.
bool ReadWavHeader(QIODevice &stream, TWavHeaderRec &header);
// The four tags, fmt size 16 and format 1; the caller fills sizes and format.
void InitPcmWavHeader(TWavHeaderRec &header);
bool IsValidWavHeader(const TWavHeaderRec &header);
// The header's bytes in file order (the extra-size word only for fmt size 18).
QByteArray WavHeaderBytes(const TWavHeaderRec &header);
