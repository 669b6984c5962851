#pragma once

#include <QList>
#include <QString>

class QAction;
class QComboBox;
class QMenu;
class QToolButton;
class QWidget;
class TFmOptions;
class TFmSrtBar;
class TMainLayoutPanels;
class TMFOptsHandle;
class TQzLangOpinfo;
class TRepHandle;
class TStudyWindowRegistry;
class TSubManager;
class Tmp_base;
class TpnlLayOut_H;

// The main window as the study windows' links see it: the objects of the run
// they work with, the actions and controls they follow or answer, the few
// steps of the main window they run, and the registry they join. The main
// window implements it; the links are made with it and never see the window
// itself. Main thread only.
class IStudyHost {
 public:
  virtual ~IStudyHost() = default;

  // The window the study windows' dialogs belong to.
  virtual QWidget *Window() = 0;
  virtual TStudyWindowRegistry &StudyWindows() = 0;

  // The objects of the run.
  virtual Tmp_base *MediaPlayer() const = 0;
  virtual TSubManager *Subtitles() const = 0;
  virtual TMFOptsHandle *MediaFileOptions() const = 0;
  virtual TQzLangOpinfo *LanguageInfo() const = 0;
  virtual TRepHandle *RepeatHandler() const = 0;
  virtual TFmOptions *OptionsWindow() const = 0;
  virtual TFmSrtBar *SubtitleBar() const = 0;
  virtual TpnlLayOut_H *PanelLayout() const = 0;
  virtual TMainLayoutPanels *LayoutPanels() const = 0;
  virtual int UiCharset() const = 0;
  // The waveform's zone cursors, as the program registered them.
  virtual QList<int> WaveformCursors() const = 0;

  // Actions and the control panel's buttons.
  virtual QAction *Action(const QString &name) const = 0;
  virtual QMenu *Menu(const QString &name) const = 0;
  // Enables a command; a study command only while a window that has it is registered.
  virtual void EnableCommand(const char *name, bool on) = 0;
  virtual QToolButton *ScreenButton() const = 0;
  virtual QToolButton *FollowReadButton() const = 0;
  virtual QToolButton *NoteHereButton() const = 0;
  virtual QToolButton *DictationEditorButton() const = 0;
  virtual QToolButton *PreviousSentenceButton() const = 0;
  virtual QToolButton *SentenceHeadButton() const = 0;
  virtual QToolButton *NextSentenceButton() const = 0;
  virtual QToolButton *RepeatModeButton() const = 0;
  virtual QComboBox *RepeatPauseBox() const = 0;

  // The main window's state and steps.
  virtual bool StillStarting() const = 0;
  virtual bool SubtitleFilesOpening() const = 0;
  virtual bool TimerMainEnabled() const = 0;
  virtual void ApplyLangToForm(QWidget *form) = 0;
  virtual void ShowStatusCaption(const QString &text) = 0;
  virtual void actOptions1Execute() = 0;  // the options window
  virtual void ReregisterHotkeys() = 0;
  virtual void OpenFavouriteFile(const QString &path) = 0;
  virtual void StartReopenMedia() = 0;
  virtual void ReOpenAdd_srt() = 0;  // the subtitle switch menu
  virtual void FitSubtitleBarHeight() = 0;
  // The note switch submenu goes to the top of `menu`.
  virtual void AttachNoteSwitchMenu(QMenu *menu) = 0;
};
