#pragma once

// The waveform generator form (TFmQZDxSrt_Center), as the subtitle manager
// uses it when a media is opened for the first time. Registered by the main
// window once the generator exists.
class IWaveformGenerator {
 public:
  virtual ~IWaveformGenerator() = default;
  // TFmQZDxSrt_Center.AutoPromptForMedia with the auto-generate flag; true when
  // it produced a waveform (the report is cleared). May throw.
  virtual bool AutoPromptForMedia(bool autoGenerate) = 0;
};
