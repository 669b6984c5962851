#pragma once

// The waveform view as the repeat handler refreshes it after a mode change.
// The main window implements it over the view when it exists and registers it
// with the handler at start-up; tests fake it. Main thread only.
class IWaveView {
 public:
  virtual ~IWaveView() = default;

  // Repaints the view's layer when its picture is loaded.
  virtual void RepaintWaveLayer() = 0;
  // Resets its layers and redraws it at the media position.
  virtual void ResetWaveView() = 0;
};
