#pragma once

#include <QString>
#include <QStringList>

// What the hidden player window asks of the main window and the subtitle bar.
// The main window implements it and registers it with the player window at
// start-up; tests fake it. Main thread only.
class IDxWindowHost {
 public:
  virtual ~IDxWindowHost() = default;

  // Flips the full-screen action and lets the subtitle bar switch full screen.
  virtual void FlipFullScreen() = 0;
  // After a click in full screen moved the sentence: the subtitle bar shows
  // the current sentence and the side bar its state.
  virtual void RefreshAfterSentenceClick() = 0;
  // The audio-stream menu: one entry per stream (a name, or empty for a number).
  virtual void ShowAudioStreamMenu(qint32 count, const QStringList &names) = 0;
  // A media path as the open flow resolves it (shortcuts, relative paths).
  virtual QString ResolveMediaPath(const QString &path) = 0;
};
