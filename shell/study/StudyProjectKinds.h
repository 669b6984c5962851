#pragma once

#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QtGlobal>

// Compare-source kinds of the study project.
constexpr qint32 kCompareSourceUnset = 0;
constexpr qint32 kCompareSourceFile = 1;
constexpr qint32 kCompareSourceMarkedBlock = 3;

// Whether the main subtitle is an LRC subtitle kept as rich text (the note's own text).
inline bool MainIsLrcRtf() {
  const TSrtHandle_base *handle = SubtitlePool ? SubtitlePool->GetMainHandle() : nullptr;
  return handle && handle->FormatCode == 1;
}
