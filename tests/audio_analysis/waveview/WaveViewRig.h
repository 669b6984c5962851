#pragma once

#include "audio_analysis/waveview/IWaveViewHost.h"
#include "audio_analysis/waveview/TFmWaveFormPic.h"
#include "foundation/TMediaFileOptions.h"
#include "subtitles/TSrtHandle.h"

#include "playback/player/PlayerFakes.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// The main window as the waveform view sees it.
class FakeWaveHost : public IWaveViewHost {
 public:
  bool SubtitlesOpening() override { return opening; }
  TMediaFileOptions *MediaOptions() override { return &options; }
  void SetSelectionActions(bool merge, bool insert, bool remove) override {
    actions = {merge, insert, remove};
  }
  void SetInsertAtPointVisible(bool visible) override { insertAtPointVisible = visible; }

  bool opening = false;
  TMediaFileOptions options;
  QList<bool> actions;
  bool insertAtPointVisible = true;
};

// The view over a fake player and a real SRT handle of three rows at
// 1-3 s, 4-6 s and 7-9 s, 532 px wide (25 picture points a second: x =
// 10 + ms / 40), loaded and drawn at 0.
struct WaveViewRig {
  WaveViewRig();
  ~WaveViewRig();

  int xOf(qint32 ms) const { return 10 + ms / 40; }
  // Mouse steps on the wave layer.
  void press(int x, int y, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void move(int x, int y, Qt::MouseButton held = Qt::LeftButton,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void release(int x, int y, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  QTemporaryDir dir;
  PlayerRig playerRig;
  FakeWaveHost host;
  TSrtHandle handle;
  std::unique_ptr<TFmWaveFormPic> form;
  // The handle's events as "before 6 1", "after 7 1" and "notice 5 1".
  QStringList events;
};
