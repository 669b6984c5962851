#pragma once

#include <QKeyCombination>

class QToolButton;
class TFmDebug;
class TMainFrame;
class TOpenFlow;
class TRepeatCommands;
class TTransportControls;

// The main window's own parts the playback hosts answer from, besides those
// the study windows' links see: its frame, transport, repeat commands, open
// flow, closing state, hot keys, debug log and the buttons the subtitle bar and
// full screen follow. Main thread only.
class IMainPlaybackParts {
 public:
  virtual ~IMainPlaybackParts() = default;

  virtual TMainFrame &Frame() const = 0;
  virtual TTransportControls &Transport() = 0;
  virtual TRepeatCommands &RepeatCommands() = 0;
  virtual TOpenFlow &OpenFlow() = 0;
  // The close steps run: the window is about to close.
  virtual bool Closing() const = 0;
  virtual TFmDebug *DebugLog() const = 0;
  // The hot key of that key press (or -1), the hot key run, and whether it
  // would take the key, asked on its press.
  virtual qint32 IdOfShortcut(QKeyCombination key, quint32 nativeScanCode) const = 0;
  virtual qint32 HotKeyPress(qint32 id) = 0;
  virtual bool TakesKeyPress(qint32 id) = 0;
  virtual QToolButton *HideMainSubtitleButton() const = 0;
  virtual QToolButton *HideAux1SubtitleButton() const = 0;
  virtual QToolButton *HideAux2SubtitleButton() const = 0;
  virtual QToolButton *FullScreenButton() const = 0;
};
