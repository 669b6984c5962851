#pragma once

#include <QtGlobal>

struct TMediaFileOptions;

// What the waveform view needs of the main window: the subtitle manager's
// opening flag, the open media's options, the selection actions. The main
// window implements it and hands it to the view; tests fake it. Main thread.
class IWaveViewHost {
 public:
  virtual ~IWaveViewHost() = default;
  // The subtitle manager is opening subtitle files: the view neither paints
  // nor takes the mouse.
  virtual bool SubtitlesOpening() = 0;
  // The open media's options (the amplitude position); nullptr without one.
  virtual TMediaFileOptions *MediaOptions() = 0;
  // The merge, insert and delete actions of the waveform selection.
  virtual void SetSelectionActions(bool merge, bool insert, bool remove) = 0;
  // The main window's action that inserts at the selected point.
  virtual void SetInsertAtPointVisible(bool visible) = 0;
};

// Who follows the view's gain (32 = 1.0): the follow-read window registers
// itself while it is open.
class IWaveGainListener {
 public:
  virtual ~IWaveGainListener() = default;
  virtual void WaveGainChanged(qint32 gain) = 0;
};
