#pragma once

#include <QList>
#include <QStringList>

class QAction;
class QMenu;

// The main window's commands the subtitle bar runs: its popup menu rule, the
// actions behind the bar's menu items, dropped files and the editor's pending
// edit. The main window implements it and registers it with the bar; tests
// fake it. Main thread only.
class ISrtBarCommands {
 public:
  virtual ~ISrtBarCommands() = default;

  // The main window's popup rule, run as the bar's popup opens (it moves the
  // shared subtitle menu into it).
  virtual void PreparePopup(QMenu *menu) = 0;
  // The bar's subtitle entries, which the main window moves between its menus.
  virtual void SetSharedSubtitleMenu(const QList<QAction *> &entries) = 0;
  // Runs ActUseAAText and ActSubT_ShowHideSub, as their menu items do.
  virtual void RunUseAAText() = 0;
  virtual void RunShowHideSub() = 0;
  virtual void RunScriptExport() = 0;
  virtual void RunWaveformDictation() = 0;
  // Shows the LRC trimmer with the open media's LRC.
  virtual void RunLrcTrimmer() = 0;
  virtual void DropFiles(const QStringList &paths) = 0;
  // The subtitle editor applies its pending edit before a save.
  virtual void CommitEditorEdits() = 0;
};
