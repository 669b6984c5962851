#pragma once

#include "audio_analysis/wave/WaveHeader.h"
#include "platform/filters/SystemFilters.h"
#include "support/EnvGuard.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

// SDL's disk driver as the microphone: it records the raw PCM of a file (in
// the device's format) and plays into another.
struct DiskMicrophone {
  QTemporaryDir dir;
  QByteArray heard;
  EnvGuard driver{"SDL_AUDIODRIVER", "disk"};
  std::unique_ptr<EnvGuard> input, output;

  explicit DiskMicrophone(const QByteArray &pcm) : heard(pcm) {
    QFile in(dir.filePath("voice.raw"));
    if (in.open(QIODevice::WriteOnly)) in.write(pcm);
    input = std::make_unique<EnvGuard>("SDL_DISKAUDIOFILEIN", in.fileName().toLocal8Bit());
    output =
        std::make_unique<EnvGuard>("SDL_DISKAUDIOFILE", dir.filePath("played.raw").toLocal8Bit());
    RegisterSystemFilters();
  }
};

// A finished recording: true when its header is valid and sizes the file
// (RIFF: size - 8, data: size - 44); its data in `data` when asked.
inline bool ReadRecording(const QString &file, TWavHeaderRec &header, QByteArray *data = nullptr) {
  QFile got(file);
  if (!got.open(QIODevice::ReadOnly)) return false;
  ReadWavHeader(got, header);
  if (!IsValidWavHeader(header) || got.pos() != 44 || header.RiffSize != quint64(got.size()) - 8 ||
      header.DataSize != quint64(got.size()) - 44)
    return false;
  if (data) *data = got.readAll();
  return true;
}
