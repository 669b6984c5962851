/*
 * Produces a waveform file from computed samples, so that a test needs no audio of its own. The
 * picture part is fed the same second of PCM again and again and is finished first; the volume
 * part is then appended to the same output, and Commit comes last.
 */
#pragma once

#include "audio_analysis/wave/TWformIfoMain_FileParser.h"
#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <cmath>

// A waveform file of a steady tone at 8 kHz lasting `seconds`; the path, or empty when it could
// not be written.
inline QString WriteToneWaveform(const QString &path, int seconds = 60) {
  constexpr int kRate = 8000;
  TwaveformPicInfo picture;
  picture.SetFormat(1, kRate, path, 2, 16);
  if (!picture.BeginWrite()) return {};
  QByteArray second(kRate * 2, Qt::Uninitialized);
  for (int i = 0; i < kRate; ++i)
    qToLittleEndian<qint16>(qint16(9000 * std::sin(i * 0.3)), second.data() + 2 * i);
  for (int s = 0; s < seconds; ++s) picture.AddPcm(second.constData(), second.size());
  picture.FinishWrite();
  twaveHandle volume;
  // The qint64 factor keeps long tones from overflowing int; 60 seconds give 600000000.
  volume.SetFormat(1, kRate, seconds * qint64(10000000), 2, 16);
  TWformIfoMain_FileParser head;
  head.SetFileName(path);
  head.SetValid(true);
  head.SetUnfinished(false);
  QFile &file = picture.OutputFile();
  file.seek(file.size());
  head.AppendVolumePart(file, volume.VolumePart());
  return picture.TakeOutput()->Commit() ? path : QString();
}
