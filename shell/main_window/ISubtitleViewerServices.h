#pragma once

class IDockedPane;

// What the main window asks of the subtitle viewer window. The viewer's work
// implements it and registers it with the main window; until then nothing is
// registered and the viewer's show command stays disabled. Main thread only.
class ISubtitleViewerServices {
 public:
  virtual ~ISubtitleViewerServices() = default;

  virtual bool Exists() = 0;
  // Creates the window once (owned by the application) and runs its
  // after-create step.
  virtual void Create() = 0;
  // The show step, then the keyword filter's preparation.
  virtual void ShowStep() = 0;
  virtual IDockedPane *Pane() = 0;
};
