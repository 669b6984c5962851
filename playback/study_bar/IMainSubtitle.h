#pragma once

// The main subtitle as the subtitle manager and the main window hold it:
// whether one is loaded, and whether the learner hid it. The main window
// implements it and registers it with the subtitle bar and the repeat handler
// at start-up; tests fake it. Main thread only.
class IMainSubtitle {
 public:
  virtual ~IMainSubtitle() = default;

  virtual bool MainSubtLoaded() = 0;
  // The main subtitle's hidden state (TFmSvPlayer_Main.SetHideMainSubtitle).
  virtual bool MainSubtitleHidden() = 0;
  virtual void SetHideMainSubtitle(bool hidden) = 0;
};
