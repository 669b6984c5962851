#pragma once

#include "playback/engines/IEngineHost.h"
#include "support/EventPump.h"

#include <QWidget>

#include <vector>

// The main window as the RealMedia and Flash hosts see it.
class FakeEngineHost : public IEngineHost {
 public:
  FakeEngineHost() { filmPanel.resize(320, 240); }
  QWidget *FilmPanel() override { return &filmPanel; }
  void fileStartPlaying() override { ++startedPlaying; }
  void SwitchSentence(qint32 button) override { switched.push_back(button); }

  QWidget filmPanel;
  int startedPlaying = 0;
  std::vector<qint32> switched;
};
