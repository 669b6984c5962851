#pragma once

#include "shell/study/IStudyWindow.h"

#include <QtGlobal>

class IDockedPane;
class IOptionsViewerWindow;

// What the main window asks of the subtitle viewer window. TSrtViewerLink
// implements it and registers it when the program makes its study windows;
// while nothing is registered (a main window made without them) the viewer's
// show command stays disabled. Main thread only.
class ISubtitleViewerServices : public IStudyWindow {
 public:
  virtual ~ISubtitleViewerServices() = default;

  virtual bool Exists() = 0;
  // Creates the window once (owned by the application) and runs its
  // after-create step.
  virtual void Create() = 0;
  // The show step, then the keyword filter's preparation.
  virtual void ShowStep() = 0;
  virtual IDockedPane *Pane() = 0;

  // The open flow, each a no-op while the window does not exist: before the
  // old media goes, the viewer stops scrolling with playback; a new media
  // empties and hides it first and loads it once its subtitles are in; a
  // failed open leaves its text empty.
  virtual void StopFollowing() {}
  virtual void ClearAndHide() {}
  virtual void LoadForMedia() {}
  virtual void ClearText() {}

  // Following playback: its content shows; scroll to and colour the
  // sentence at `t` ms.
  virtual bool ContentVisible() { return false; }
  virtual void SyncTo(qint32) {}
  virtual void HighlightTag(qint32) {}
  // The subtitle set changed: while its content shows, the viewer takes it.
  virtual void SubtitlesSwitched() {}
  // The viewer's fonts, background and indents as the options window sets
  // them at once; null while the window does not exist.
  virtual IOptionsViewerWindow *Look() { return nullptr; }
  // The caption it keeps follows a switch of the UI language.
  virtual void TakeUiLanguage() {}

  // As a study window.
  void MediaLeaving(bool) override { StopFollowing(); }
  void MediaClosed() override { ClearText(); }
  void MediaOpening() override { ClearAndHide(); }
  void MediaOpened() override { LoadForMedia(); }
  void LanguageChanged() override { TakeUiLanguage(); }
  // The viewer follows playback while its content shows.
  void TimeTagsAt(qint32 t) override {
    if (ContentVisible()) HighlightTag(t);
  }
  void PositionFollowed(qint32 t, std::optional<int>) override {
    if (ContentVisible()) SyncTo(t);
  }
};
