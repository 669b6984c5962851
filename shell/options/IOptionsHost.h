#pragma once

class IOptionsViewerWindow;

// What the options window asks of the main window. The main window implements
// it and hands it to the window when it creates it; tests fake it. The UI
// language comes from the registered IUiLanguage. Main thread.
class IOptionsHost {
 public:
  virtual ~IOptionsHost() = default;

  // "sets_uni.ini" did not exist when the main window was created.
  virtual bool FirstRun() = 0;
  // The maximise button (btnScreen) is down.
  virtual bool MaximiseButtonDown() = 0;

  // ActLoutO_opt_showFmCaption: docked panes show their caption strip.
  virtual bool PaneCaptionsShown() = 0;
  // Sets the action's check and runs it.
  virtual void SetPaneCaptionsShown(bool on) = 0;
  // Act_UseRmEngine: RealMedia files play through the RealMedia engine.
  virtual bool RmEngineChecked() = 0;
  virtual void SetRmEngine(bool on) = 0;  // check and run
  // ActUseAAText: the subtitle bar draws smoothed text.
  virtual bool UseAAText() = 0;
  virtual void SetUseAAText(bool on) = 0;  // check only
  // ActSpellLive: live spell checking; check and run.
  virtual void SetSpellLive(bool on) = 0;
  // The spell checker's set-up window.
  virtual void RunSpellCheckSetup() = 0;
  // Stores the main window's variables after the subtitle code page changed.
  virtual void SaveMainVariables() = 0;
  // The subtitle viewer, whose look follows the options at once; null while
  // it does not exist.
  virtual IOptionsViewerWindow *SubtitleViewer() = 0;
};
