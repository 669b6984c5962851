#pragma once

#include "StandInPane.h"
#include "foundation/UpwardServices.h"
#include "platform/panels/TAlignPanel.h"
#include "shell/layout/ILayoutMainWindow.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QActionGroup>

#include <memory>
#include <vector>

// A main window for the layout tests: its client panel with the layout
// panels, the layout and placement actions, a note window, and show commands
// that create stand-in editor, dictionary and viewer windows on demand. It is
// also the current media while it lives (HasVideo).
class LayoutRig : public ILayoutMainWindow, public ICurrentMedia {
 public:
  explicit LayoutRig(QSize clientSize = {1200, 800});
  ~LayoutRig() override;

  bool HandlersOnHold() override { return OnHold; }
  bool StartupDone() override { return Started; }
  void RunShowCommand(LayoutMember member) override;
  void ReRegisterHotkeys() override { ++HotkeyRegistrations; }
  void FitSubtitleBarWidth() override { ++SubtitleBarFits; }
  void ApplyNotePaneChoice(int choice) override { NotePaneChoice = choice; }

  QString CurrentMediaFile() override { return {}; }
  QString CurrentProjectDir() override { return {}; }
  bool MediaHasVideo() override { return HasVideo; }

  // Runs the layout action of that name, as its menu item or hot key would.
  void Run(const QString &name);
  QAction *Action(const QString &name) const;
  // The stand-in window of a member; null while it was not created.
  StandInPane *Window(LayoutMember member) const;

  TAlignPanel Client;
  TMainLayoutPanels P;
  TpnlLayOut_H Layout;
  TMFOptsHandle_base Project;
  QWidget *SubtitleBar = nullptr;  // the docked subtitle bar's host
  std::unique_ptr<StandInPane> Note;
  std::unique_ptr<StandInPane> Editor;
  std::unique_ptr<StandInPane> Dict;
  std::unique_ptr<StandInPane> Viewer;
  QList<QAction *> Actions;
  std::vector<LayoutMember> ShowCommands;

  bool CreateOnShow = true;  // the show commands create missing windows
  bool OnHold = false;
  bool Started = true;
  bool HasVideo = false;
  int HotkeyRegistrations = 0;
  int SubtitleBarFits = 0;
  int NotePaneChoice = -1;

 private:
  QAction *AddAction(const QString &name, QActionGroup *group, const char *category = nullptr);
  std::unique_ptr<QActionGroup> layoutGroup_;
  std::unique_ptr<QActionGroup> placementGroup_;
  std::unique_ptr<QActionGroup> subtitleBarGroup_;
  std::unique_ptr<QActionGroup> notePaneGroup_;
  ICurrentMedia *savedMedia_;
};
