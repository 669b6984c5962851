#pragma once

// The controls of the main window and the options window that the subtitle bar
// reads, and the hide action it flips. The main window implements it and
// registers it with the bar at start-up; tests fake it. Main thread only.
class ISrtBarControls {
 public:
  virtual ~ISrtBarControls() = default;

  // The options window, in seconds: how long a sentence stays after its end
  // (spinShowTime_Prolong), and how far into a sentence "previous" goes back
  // to its head instead (spinPrevJumpGap).
  virtual double ShowTimeProlongSec() = 0;
  virtual double PrevJumpGapSec() = 0;
  // The hide buttons of the three lines: 0 main (BtnHideSubtM), 1 and 2 the
  // auxiliary ones (btnHideSubtAux1, BtnHideSubtAux2).
  virtual bool LineHidden(int line) = 0;
  // ActUseAAText: the anti-aliased label is chosen.
  virtual bool UseAAText() = 0;

  // ActSubT_ShowHideSub: whether the sentence is hidden; Toggle raises the
  // action's tag by one, checks it when the tag is odd and returns the check.
  virtual bool HideSubChecked() = 0;
  virtual bool ToggleHideSub() = 0;
  // Resets ActSubT_ShowHideSub to unchecked with tag 0.
  virtual void ResetHideSub() = 0;
};
