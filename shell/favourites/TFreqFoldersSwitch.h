#pragma once

#include "shell/favourites/TFmFreqFolders.h"
#include "shell/layout/TMainLayoutPanels.h"

#include <QPointer>

#include <functional>

class IFreqFoldersHost;
class QAction;
class TpnlLayOut_H;

// The main window's favourite-folders switch: its files-manager command
// creates the pane on first use, docks it into the left panel and then shows
// or hides it; the end-of-media step asks it for continuous play. The main
// window owns one, and runs these from its command and facade hooks.
class TFreqFoldersSwitch {
 public:
  // `layout` may be null (no docked layout to refresh); `formNotReady` tells
  // whether the main window is still being set up.
  TFreqFoldersSwitch(IFreqFoldersHost *host, const TMainLayoutPanels &panels, TpnlLayOut_H *layout,
                     QAction *actShowFreqDir, std::function<bool()> formNotReady);

  void ActShowFreqDirExecute();
  void ShowFreqFolders(bool on);
  // The pane's continuous play took over the end of the media.
  bool FreqFoldersBusy();
  // The pane, or null before the first use.
  TFmFreqFolders *Window() const { return m_window; }

 private:
  IFreqFoldersHost *m_host;
  TMainLayoutPanels m_panels;
  TpnlLayOut_H *m_layout;
  QAction *m_action;
  std::function<bool()> m_formNotReady;
  QPointer<TFmFreqFolders> m_window;
};
