#pragma once

#include <QString>

struct TMediaFileOptions;

// What the generator windows need of the main window. The main window
// implements it and hands it to the generator; tests fake it. Main thread.
class IGeneratorHost {
 public:
  virtual ~IGeneratorHost() = default;
  // The action that offers the generator when a media without waveform opens.
  virtual bool AutoShowChecked() = 0;
  virtual void SetAutoShowChecked(bool on) = 0;
  // The open media's options (its audio stream and channel); nullptr without one.
  virtual TMediaFileOptions *MediaOptions() = 0;
  virtual bool MediaHasSubtitle() = 0;
  // Commits pending subtitle edits and asks to close the main subtitle; false
  // when the learner refused.
  virtual bool QueryCloseMainSubtitle() = 0;
  virtual void OpenMainSubtitle(const QString &fileName) = 0;
  // The main window's re-open of the media (its timer).
  virtual void ReopenMedia() = 0;
  // Loads the new waveform into the view and shows it.
  virtual void ShowGeneratedWaveform() = 0;
  // The media extensions of the options window, joined by ';' (".mp3;.avi").
  virtual QString MediaExtensions() = 0;
  // The folder dictation notes are proposed in (ends with '/'), or empty.
  virtual QString NoteFolder() = 0;
  // The UI language applied to a window.
  virtual void ApplyLanguage(class QWidget *form) = 0;
};
