#pragma once

#include <QtGlobal>

class QObject;
class QString;

// What the subtitle bar asks of the main window, the options window and the
// subtitle manager. The main window implements it and registers it with the
// bar at start-up; tests fake it. Main thread only.
class ISrtBarHost {
 public:
  virtual ~ISrtBarHost() = default;

  // The subtitle manager: a main subtitle is loaded.
  virtual bool MainSubtLoaded() = 0;
  // The options window, in seconds: how long a sentence stays after its end
  // (spinShowTime_Prolong), and how far into a sentence "previous" goes back
  // to its head instead (spinPrevJumpGap).
  virtual double ShowTimeProlongSec() = 0;
  virtual double PrevJumpGapSec() = 0;

  // ActSubT_ShowHideSub: whether the sentence is hidden; Toggle raises the
  // action's tag by one, checks it when the tag is odd and returns the check.
  virtual bool HideSubChecked() = 0;
  virtual bool ToggleHideSub() = 0;
  // Resets ActSubT_ShowHideSub to unchecked with tag 0.
  virtual void ResetHideSub() = 0;
  // The hide buttons of the three lines: 0 main (BtnHideSubtM), 1 and 2 the
  // auxiliary ones (btnHideSubtAux1, BtnHideSubtAux2).
  virtual bool LineHidden(int line) = 0;
  // ActUseAAText: the anti-aliased label is chosen.
  virtual bool UseAAText() = 0;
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
