#pragma once

#include "shell/study/IStudyWindow.h"

#include <QString>

// What the main window asks of the audio export: the sentence-export
// dialogs (the waveform generator is a study window of its own). TExportLink
// implements it and registers it when the program makes its study windows;
// while nothing is registered (a main window made without them) these
// commands do nothing. Main thread only.
class IExportServices : public IStudyWindow {
 public:
  virtual ~IExportServices() = default;

  // One MP3 per sentence, or one MP3 with an LRC; modal, given the media path.
  virtual void ShowSentenceExport(bool oneFile, const QString &mediaFile) = 0;
};
