/*
 * Builds the parts of WAV files for tests: a PCM header whose derived sizes agree with each other,
 * constant 16-bit samples, and a writer that reports a short write as failure.
 */
#pragma once

#include "audio_analysis/wave/WaveHeader.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// A PCM WAV header for `dataBytes` of data; fmtSize 18 adds the extra-size word.
inline TWavHeaderRec PcmHeaderFor(quint32 rate, quint16 channels, quint16 bits, quint32 dataBytes,
                                  quint32 fmtSize = 16) {
  TWavHeaderRec header;
  InitPcmWavHeader(header);
  header.FmtSize = fmtSize;
  header.Channels = channels;
  header.SampleRate = rate;
  header.BitsPerSample = bits;
  header.BlockAlign = quint16(channels * bits / 8);
  header.ByteRate = rate * header.BlockAlign;
  header.DataSize = dataBytes;
  // Computed last, since the header's length depends on FmtSize. A RIFF size leaves out the first
  // 8 bytes: 1000 data bytes after a 44-byte header give 1036.
  header.RiffSize = dataBytes + quint32(WavHeaderBytes(header).size()) - 8;
  return header;
}

inline bool WriteFileBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// 16-bit mono samples of one value.
inline QByteArray SteadyPcm16(qint64 samples, qint16 value) {
  QByteArray pcm;
  pcm.reserve(samples * 2);
  for (qint64 i = 0; i < samples; ++i) {
    // Low byte first, as WAV stores samples: 300 becomes 2C 01.
    pcm.append(char(value & 0xff));
    pcm.append(char((value >> 8) & 0xff));
  }
  return pcm;
}
