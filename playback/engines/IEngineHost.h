#pragma once

#include <QtGlobal>

class QWidget;

// What the RealMedia and Flash host windows ask of the main window. The main
// window implements it and hands it to the hosts when it creates them; tests
// fake it. Main thread only.
class IEngineHost {
 public:
  virtual ~IEngineHost() = default;

  // The panel the current engine's picture fills.
  virtual QWidget *FilmPanel() = 0;
  // The engine's control plays (RealMedia) or has loaded its movie (Flash): the
  // open flow goes on if it waits for that, and ignores it otherwise.
  virtual void fileStartPlaying() = 0;
  // A click on the picture in full screen: button 0 next sentence, 1 previous,
  // 2 toggles pause (the player window's own rule).
  virtual void SwitchSentence(qint32 button) = 0;
};
