#pragma once

#include "shell/study/IStudyWindow.h"

#include <QWidget>

class IDockedPane;
class QAction;
class QWidget;

// What the main window asks of the subtitle editor window. TSrtEditorLink
// implements it and registers it when the program makes its study windows
// (the window itself is made on the first show command); while nothing is
// registered (a main window made without them) the editor's commands stay
// disabled and its hot keys do nothing. Main thread only.
class ISubtitleEditorServices : public IStudyWindow {
 public:
  virtual ~ISubtitleEditorServices() = default;

  // True once the window was created; it then lives for the run.
  virtual bool Exists() = 0;
  // Creates the window (owned by the application), refreshes and prepares it
  // and runs its post-create step.
  virtual void Create() = 0;
  virtual void Refresh() = 0;
  virtual void ShowStep() = 0;
  virtual IDockedPane *Pane() = 0;
  // The content panel pnlAll; the editor's hot keys count only with the
  // keyboard focus inside it. Null while the window doesn't exist.
  virtual QWidget *MainPanel() = 0;
  // The editor's action with this name; null when there is none.
  virtual QAction *EditorAction(const char *name) = 0;
  // Applies or drops the pending edit of the focused line; false: cancelled.
  virtual bool ConfirmApplyFocusedLine() = 0;
  // Hot-key steps of the editor's own controls: flips btnRepMdAutoPause and
  // runs its click; the repeated multi-row time adjustment (only while the
  // main panel shows); flips the multi-row panel's minus box (only while that
  // panel and its frame show).
  virtual void ClickAutoPauseButton() = 0;
  virtual void StartRowAdjRepeat() = 0;
  virtual void ToggleMultiRowMinus() = 0;

  // The open flow: binds to the new media's subtitles once they are loaded;
  // empties the editor (opening failed).
  virtual void ResetView() {}
  virtual void ClearLineEditor() {}
  // Options, fonts, band positions and grid layout, when the program closes.
  void SaveSettings() override {}
  virtual void ApplyMode(bool /*changed*/) {}
  virtual void UpdateToolbarCaptions() {}
  // The subtitle bar's tick: whether the grid shows, and the row being played.
  virtual bool ContentVisible() { return false; }
  virtual void SelectPlayingRow(int /*row*/) {}
  // The repeat handler's state of the auto-pause button.
  virtual void SetAutoPauseDown(bool /*down*/) {}

  // As a study window: its actions and key panel exist once the window does;
  // its own hot-key steps (auto-pause button, multi-row adjustment).
  QAction *OwnAction(const char *name) override { return Exists() ? EditorAction(name) : nullptr; }
  QWidget *KeyPanel() override { return Exists() ? MainPanel() : nullptr; }
  QList<TStudyHotkey> Hotkeys() override;
  // A pending edit of the focused line, while the editor shows.
  bool ConfirmPendingEdit() override {
    QWidget *panel = Exists() ? MainPanel() : nullptr;
    return !panel || !panel->isVisible() || ConfirmApplyFocusedLine();
  }
  void MediaClosed() override { ClearLineEditor(); }
  void MediaPlaced() override { ResetView(); }
  // The grid selects the playing row while it shows.
  void PositionFollowed(qint32, std::optional<int> row) override {
    if (row && Exists() && ContentVisible()) SelectPlayingRow(*row);
  }
  void LanguageChanged() override { UpdateToolbarCaptions(); }
  void ProgTypeChanged(bool changed) override { ApplyMode(changed); }
};
