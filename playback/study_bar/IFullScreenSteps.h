#pragma once

class QObject;

// The steps of the full-screen switch that belong to the main window, run by
// the subtitle bar in the switch's order: its actions, its layout, the note
// window, the control panel and the window itself. The main window implements
// it and registers it with the bar; tests fake it. Main thread only.
class IFullScreenSteps {
 public:
  virtual ~IFullScreenSteps() = default;

  virtual bool FullScreenChecked() = 0;  // ActFullScreen
  virtual bool ShowWformChecked() = 0;   // ActShowWform
  virtual void SetShowWformChecked(bool on) = 0;
  virtual void CloseCompareWindow() = 0;
  // The layout option that puts the subtitle bar under the film
  // (ActLoutO_Wform_srtBar_FilmBtm), its opposite, and the main window's own layout.
  virtual bool FilmBottomLayoutChecked() = 0;
  virtual void RunFilmBottomLayout() = 0;
  virtual void RunNormalLayout() = 0;
  virtual void ReapplyLayout() = 0;
  // The full-screen button's down state, left alone when it is the sender.
  virtual void SetFullScreenButton(QObject *sender, bool down) = 0;
  virtual void SetTopBaseLayoutEnabled(bool on) = 0;     // ActTopBaseLayOut
  virtual void SetNoteInFullScreenVisible(bool on) = 0;  // actNote_show_inFScreen
  // Docks an undocked note window back and hides it.
  virtual void DockNoteWindowBack() = 0;
  // Moves the control panel PanelBotm into the full-screen side bar (created
  // on demand, pause-box items kept, remote mode left) or back into the main
  // window (side bar freed, control-panel split re-applied).
  virtual void MoveControlPanel(bool fullScreen) = 0;
  virtual void SetMainWindowVisible(bool on) = 0;
};
