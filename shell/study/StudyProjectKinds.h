#pragma once

#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QtGlobal>

// Compare-source kinds of the study project.
constexpr qint32 kCompareSourceUnset = 0;
constexpr qint32 kCompareSourceFile = 1;
constexpr qint32 kCompareSourceMarkedBlock = 3;

// The main subtitle of the run's subtitles (IStudyRun::SubtitleHandles); null: none.
inline TSrtHandle_base *MainHandleOf(const TsrtH_Pool *subtitles) {
  return subtitles ? subtitles->GetMainHandle() : nullptr;
}

// Whether the main subtitle is an LRC subtitle kept as rich text (the note's own text).
inline bool MainIsLrcRtf(const TsrtH_Pool *subtitles) {
  const TSrtHandle_base *handle = MainHandleOf(subtitles);
  return handle && handle->FormatCode == 1;
}
