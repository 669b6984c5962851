#pragma once

#include "platform/filters/SystemFilters.h"
#include "playback/graph/BuiltinFilters.h"

#include "support/MediaFixtures.h"

#include <QString>
#include <QTemporaryDir>

// What the conversion, waveform and export benchmarks share: an hour-long MP3 lesson (empty when
// ffmpeg could not make it), a scratch folder, and the filter files set up once.
constexpr int kMinutes = 60;

inline const QString &longMp3() {
  static const QString path = MediaFixtures::longMp3(kMinutes, false);
  return path;
}

inline QTemporaryDir &outDir() {
  static QTemporaryDir dir;
  return dir;
}

inline void setUpFilters() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterSystemFilters();
  SetUpBuiltinFilters(QStringLiteral(SONVERA_PROGRAM_DIR), outDir().path());
}
