#pragma once

#include "shell/study/IStudyWindow.h"

// What the main window asks of the favourite-folders pane: its files-manager
// command, whether its continuous play takes over the end of the media, and
// the stop of continuous play when a file comes from elsewhere. Main thread
// only.
class IFavouriteFoldersServices : public IStudyWindow {
 public:
  virtual ~IFavouriteFoldersServices() = default;

  // Creates and docks the pane on first use, then shows or hides it.
  virtual void ActShowFreqDirExecute() = 0;
  // True when continuous play started the next file.
  virtual bool PlayNextIfContinuous() = 0;
  virtual void StopContinuousPlay() = 0;

  // As a study window: a file from elsewhere ends continuous play.
  void MediaLeaving(bool fromFavourites) override {
    if (!fromFavourites) StopContinuousPlay();
  }
};
