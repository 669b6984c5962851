#pragma once

class QString;

// The DVD window as the DVD controller reaches it: its caption and its video
// window. The window implements it; tests fake it. Main thread.
class IDvdWindow {
 public:
  virtual ~IDvdWindow() = default;

  virtual void SetCaption(const QString &caption) = 0;
  // The video window fills the main window's film panel, in front.
  virtual void ShowVideoOnFilmPanel() = 0;
  // The video window goes back into the DVD window, without alignment.
  virtual void TakeVideoBack() = 0;
  // Takes the keyboard focus when it can.
  virtual void TakeFocus() = 0;
};
