#pragma once

#include <QString>

// Measures how long any media file plays through a filter graph built as the
// player builds it: rendered, run, its duration read, stopped and cleared.
class TFmMplayer_DxGetDuration {
 public:
  static constexpr qint32 kFailed = -99;

  // ms, cut; kFailed when the file is missing or cannot be rendered.
  qint32 GetDuration(const QString &path);
};
