#pragma once

#include "audio_analysis/wave/WaveHeader.h"
#include "platform/dshow/MediaType.h"

// The PCM header of a capture format: what a reader takes as the format of a
// recording still being written (its own header is filled in only at the end).
void TWaveFmtToWavHeader(const WAVEFORMATEX &format, TWavHeaderRec &header);
