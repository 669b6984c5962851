#pragma once

#include "platform/dshow/Interfaces.h"

#include <memory>
#include <vector>

// A decoded picture: top-down 32-bit BGRA rows without padding.
struct VideoFrame {
  int width = 0;
  int height = 0;
  REFERENCE_TIME start = 0;  // media time
  std::vector<uint8_t> bgra;
};

// {5B1E0C31-7A2D-4E5C-9B61-534E56565201}
inline constexpr IID IID_IVideoFrameSource = {
    0x5B1E0C31, 0x7A2D, 0x4E5C, {0x9B, 0x61, 0x53, 0x4E, 0x56, 0x56, 0x52, 0x01}};

// Main thread; called from the streaming thread when a new frame is current.
// It must only post work to its own thread (a queued invocation), never paint.
using FrameReadyFn = void (*)(void *context);

// The video renderer's pictures, for the widget that shows them.
struct IVideoFrameSource : IUnknown {
  // The frame to show now (null before the first one). Any thread.
  virtual std::shared_ptr<const VideoFrame> CurrentFrame() = 0;
  virtual HRESULT SetFrameReadyCallback(FrameReadyFn fn, void *context) = 0;
  // Frames presented since the graph last stopped or flushed.
  virtual long FramesPresented() = 0;
};
