#pragma once

#include "shell/study/IStudyWindow.h"

#include <QString>

// What the main window asks of the audio export: the waveform and
// sentence-timeline generator and the sentence-export dialogs. TExportLink
// implements it and registers it when the program makes its study windows;
// while nothing is registered (a main window made without them) these
// commands do nothing. Main thread only.
class IExportServices : public IStudyWindow {
 public:
  virtual ~IExportServices() = default;

  // After an open: offers to generate a missing waveform when that option is on.
  virtual void AutoPromptForMedia() = 0;
  // page 1 the waveform, 0 the sentence timeline; modal.
  virtual void ShowWaveFormGenerator(int page) = 0;
  virtual void ShowWaveFormGeneratorBatch() = 0;
  // Whether the last generation produced a waveform (cleared by the caller).
  virtual bool TakeProducedWaveform() = 0;
  // One MP3 per sentence, or one MP3 with an LRC; modal, given the media path.
  virtual void ShowSentenceExport(bool oneFile, const QString &mediaFile) = 0;
};
