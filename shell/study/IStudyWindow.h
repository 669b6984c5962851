#pragma once

#include "shell/study/StudyCommand.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class IDockedPane;
class QAction;
class QObject;
class QWidget;
class TSentenceCursor;
enum class LayoutMember : quint8;

// A study window (note window, waveform, subtitle viewer, ...) as the main
// window knows it, through its link: the commands and hot keys it brings, the
// few things the main window asks of whatever windows are there, and the
// main window's lifecycle events. Every body has a default, so a window
// answers only what concerns it. The program body makes the links (see
// CreateStudyWindows); a link registers its window with the main window's
// TStudyWindowRegistry while the window can serve. Main thread only.
class IStudyWindow {
 public:
  virtual ~IStudyWindow() = default;

  // What the window brings: its command table (asked once, on registering),
  // its hot keys with steps of their own, and its own actions by name (the
  // hot-key table's rows and control buttons reach them; null: none now).
  virtual QList<TStudyCommand> Commands() { return {}; }
  virtual QList<TStudyHotkey> Hotkeys() { return {}; }
  virtual QAction *OwnAction(const char *name) {
    (void)name;
    return nullptr;
  }
  // The panel whose keyboard focus makes the editing area's hot keys this
  // window's; null: none (or not made yet).
  virtual QWidget *KeyPanel() { return nullptr; }
  // The window's pane for that member of the layout; null: not this window's.
  virtual IDockedPane *LayoutPane(LayoutMember member) {
    (void)member;
    return nullptr;
  }

  // What the main window asks of all windows: the main tick waits while one
  // is busy; the repeat-mode keys wait while one drives the repeat itself;
  // a pending edit is applied (false: the learner cancelled).
  virtual bool Busy() { return false; }
  virtual bool DrivesRepeat() { return false; }
  virtual bool ConfirmPendingEdit() { return true; }

  // Start-up: every start-up form exists and is translated.
  virtual void FormsCreated() {}

  // The open flow, in its order. Another media was asked for (before the
  // main subtitle is saved); the current media is about to go
  // (`fromFavourites`: the new one comes from the favourite folders); the
  // learner's work on it is saved; an open failed and the views empty.
  virtual void MediaRequested() {}
  virtual void MediaLeaving(bool fromFavourites) { (void)fromFavourites; }
  virtual void SaveWork() {}
  virtual void MediaClosed() {}
  // The new media: its subtitles are about to load; they are loaded; the
  // picture and the panels are placed; playing resumes at its position.
  virtual void MediaOpening() {}
  virtual void MediaOpened() {}
  virtual void MediaPlaced() {}
  virtual void MediaResumed() {}
  // The learner chose another note file of the media in the note menu.
  virtual void NoteFileChosen(const QString &path) { (void)path; }
  // The open media's waveform was made: its file is there now.
  virtual void WaveformMade() {}

  // Playing: the main tick's position (ms); pause or play (`sender` the
  // control that asked, or null).
  virtual void PositionChanged(qint32 t) { (void)t; }
  // The subtitle bar's position and sentence: time tags at t light up; the
  // views follow t (`row` the main subtitle's row there, none without one);
  // at t the bar's current sentence began (the cursor: its row, text, section).
  virtual void TimeTagsAt(qint32 t) { (void)t; }
  virtual void PositionFollowed(qint32 t, std::optional<int> row) {
    (void)t;
    (void)row;
  }
  virtual void SentenceStarted(qint32 t, const TSentenceCursor &sentence, bool subtitleLoaded) {
    (void)t;
    (void)sentence;
    (void)subtitleLoaded;
  }
  virtual void PauseChanged(QObject *sender, bool paused) {
    (void)sender;
    (void)paused;
  }
  // An A-B repeat mode starts anew; the Ctrl key was released.
  virtual void AbModeStarting() {}
  virtual void ControlKeyUp() {}

  // The UI language, the interface mode (`changed`: another one than
  // before), the layout changed; the remote-control mode was switched.
  virtual void LanguageChanged() {}
  virtual void ProgTypeChanged(bool changed) { (void)changed; }
  virtual void LayoutChanged() {}
  virtual void RemoteModeChanged() {}
  // The layout shows that member: its window makes and shows itself.
  virtual void LayoutAsksFor(LayoutMember member) { (void)member; }

  // Closing: whether the window lets the program close (it may save first;
  // false keeps the program open); the program closes; its settings are saved.
  virtual bool QueryClose() { return true; }
  // The program ends with nobody there to answer (the system asked it to, as at
  // logout): in place of the closing query the window keeps what the learner
  // typed where it can without a question, and lets the program close whatever
  // it could not keep (messages go to the log then).
  virtual void SaveUnattended() {}
  virtual void Closing() {}
  virtual void SaveSettings() {}
};
