#pragma once

#include "foundation/SharedUtils.h"

#include <QString>

class ISrtViewerNoteLinks;
class QWidget;
class TSrtHandle_base;

// What the bilingual viewer asks of the main window above it. The main
// window's link to the viewer implements it. Main thread only.
class ISrtViewerHost {
 public:
  virtual ~ISrtViewerHost() = default;
  // The open media's main and first auxiliary subtitle, null when not loaded.
  virtual const TSrtHandle_base *MainSubtitle() = 0;
  virtual const TSrtHandle_base *AuxSubtitle() = 0;
  // Goes to `ms` in the current repeat mode and plays.
  virtual void GotoTime(qint32 ms) = 0;
  virtual void PauseByUser() = 0;
  virtual void ResumeWithRewind() = 0;
  virtual qint32 PlayerPosition() = 0;
  // The main window shows the panes' caption bars.
  virtual bool PaneCaptionsShown() = 0;
  virtual bool MainMaximisedOrFullScreen() = 0;
  virtual void SetMainCaption(const QString &text) = 0;
  // The options window on its viewer font page.
  virtual void ShowViewerFontOptions() = 0;
  // The main window's show/hide command of the viewer.
  virtual void ToggleViewer() = 0;
  // The note window's links; null while there is none.
  virtual ISrtViewerNoteLinks *NoteLinks() = 0;
  // Puts the UI language's texts on a form the viewer made.
  virtual void ApplyLanguage(QWidget *form) = 0;
  // The options' viewer text and time-tag fonts.
  virtual TFontSpec TextFont() = 0;
  virtual TFontSpec TagFont() = 0;
};
