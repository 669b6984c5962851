#pragma once

class QObject;
class QString;

// What the main window does after the subtitle bar's steps: its subtitle
// actions, the docked bar's height, the note editor's focus and the
// dictionary. The main window implements it and registers it with the bar at
// start-up; tests fake it. Main thread only.
class ISrtBarHost {
 public:
  virtual ~ISrtBarHost() = default;

  // Enables the time-adjust actions with the subtitle (ActTimeAdjust1, ActTimeAdjust_Expand).
  virtual void EnableSubtitleActions(bool on) = 0;
  // The docked subtitle bar fits its height to the text.
  virtual void FitSubtitleBarHeight() = 0;
  // After a sentence command: when `sender` is the main window's btnDlgNext
  // (next) or btnDlgPre (the others), the docked note editor takes the focus.
  virtual void FocusNoteAfterNavigation(QObject *sender, bool next) = 0;
  // The dictionary follows the shown sentence when its follow flag is on and
  // its pane shows.
  virtual void DictionaryFollow(const QString &text) = 0;
};
