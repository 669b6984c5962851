#pragma once

#include "platform/dshow/MediaType.h"

// The one picture format our video filters pass between them: top-down 32-bit RGB frames
// (VIDEOINFOHEADER with a negative height), at most kMaxSide pixels a side.
namespace VideoFrameType {

constexpr int kMaxSide = 8192;

// The media type of such frames of width x height, each lasting frameDuration (100 ns).
CMediaType make(int width, int height, REFERENCE_TIME frameDuration);

// Whether a type offered on a pin is such frames.
bool accepts(const CMediaType &mt);

}  // namespace VideoFrameType
