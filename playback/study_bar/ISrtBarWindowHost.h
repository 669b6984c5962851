#pragma once

#include <QList>
#include <QStringList>

class QAction;
class QMenu;
class QObject;
class QPoint;
class QWidget;
class TAAEffect;
class TSnvAATntLabel;

// What the subtitle bar's window asks of the main window and the options
// window: where the label lives windowed, the subtitle fonts and effects, the
// shared actions, and the steps of the full-screen switch that belong to the
// main window. The main window implements it; tests fake it. Main thread only.
class ISrtBarWindowHost {
 public:
  virtual ~ISrtBarWindowHost() = default;

  // The grip panel under the film, the label's host while windowed; presses
  // and moves on the label are passed to it in its own coordinates.
  virtual QWidget *GripPanel() = 0;
  virtual void GripMousePress(const QPoint &pos) = 0;
  virtual void GripMouseMove(const QPoint &pos) = 0;

  // The options window's sample labels and effects, windowed (Lbfont_non,
  // lbEffect_non) or full screen (Lbfont_Fsn, lbEffect_Fsn).
  virtual TSnvAATntLabel *SampleLabel(bool fullScreen) = 0;
  virtual const TAAEffect &SampleEffect(bool fullScreen) = 0;
  // The options window's subtitle font dialog for the screen.
  virtual void EditSubtitleFont(bool fullScreen) = 0;
  // Saves all options (LoadSaveOptions).
  virtual void SaveOptions() = 0;

  // Main window actions shared by the bar's popup menu.
  virtual QAction *UseAATextAction() = 0;    // ActUseAAText
  virtual QAction *ShowHideSubAction() = 0;  // ActSubT_ShowHideSub
  virtual void PreparePopup(QMenu *menu) = 0;
  // The subtitle entries the main window moves between its menus.
  virtual void SetSharedSubtitleMenu(const QList<QAction *> &entries) = 0;
  virtual void RunScriptExport() = 0;
  virtual void RunWaveformDictation() = 0;
  virtual void DropFiles(const QStringList &paths) = 0;
  // The subtitle editor applies its pending edit before a save.
  virtual void CommitEditorEdits() = 0;

  // The full-screen switch.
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
