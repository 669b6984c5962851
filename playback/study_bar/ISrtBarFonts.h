#pragma once

class TAAEffect;
class TSnvAATntLabel;

// The subtitle fonts and effects the options window keeps for the bar. The
// options window implements it and registers it with the bar; tests fake it.
// Main thread only.
class ISrtBarFonts {
 public:
  virtual ~ISrtBarFonts() = default;

  // The sample labels and effects, windowed (Lbfont_non, lbEffect_non) or full
  // screen (Lbfont_Fsn, lbEffect_Fsn); the bar copies their look and writes a
  // new font size back into the sample.
  virtual TSnvAATntLabel *SampleLabel(bool fullScreen) = 0;
  virtual const TAAEffect &SampleEffect(bool fullScreen) = 0;
  // The subtitle font dialog for the screen.
  virtual void EditSubtitleFont(bool fullScreen) = 0;
  // Saves all options (LoadSaveOptions).
  virtual void SaveOptions() = 0;
};
