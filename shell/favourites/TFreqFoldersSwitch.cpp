/*
 * Creates the favourites pane on the first command and afterwards flips whether it shows. The
 * command works out the wanted state and hands it to ShowFreqFolders, which keeps the action's
 * data, the splitter, the left panel and the pane in step before the layout is refreshed. The end
 * of a media file goes straight to the pane's continuous play.
 */
#include "shell/favourites/TFreqFoldersSwitch.h"

#include "foundation/TQzLang.h"
#include "foundation/UiLanguage.h"
#include "platform/panels/ControlAlign.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "shell/favourites/TFmFreqFolders.h"
#include "shell/layout/TpnlLayOut_H.h"

#include <QAction>

TFreqFoldersSwitch::TFreqFoldersSwitch(IFreqFoldersHost *host, const TMainLayoutPanels &panels,
                                       TpnlLayOut_H *layout, QAction *actShowFreqDir,
                                       std::function<bool()> formNotReady)
    : m_host(host),
      m_panels(panels),
      m_layout(layout),
      m_action(actShowFreqDir),
      m_formNotReady(std::move(formNotReady)) {}

void TFreqFoldersSwitch::ActShowFreqDirExecute() {
  bool show = true;
  if (m_window) {
    // isHidden reads the pane's own flag, so a hidden parent does not count as the pane being off.
    show = m_window->isHidden();
  } else {
    TAlignPanel *left = m_panels.PanelLeft;
    m_window = new TFmFreqFolders(m_host, left);
    // The pane sits in the main window but reads its own section, also after
    // a language switch.
    SetLanguageOwner(m_window, m_window);
    ApplyLangToForm(m_window);
    left->show();
    left->resize(m_window->width(), left->height());
    SetAlign(m_window, TAlign::Client);
    m_window->Init();
  }
  ShowFreqFolders(show);
}

void TFreqFoldersSwitch::ShowFreqFolders(bool on) {
  if (m_action) m_action->setData(on ? 1 : 0);
  TAlignPanel *left = m_panels.PanelLeft;
  m_panels.splitPnlLeft->setVisible(on);
  if (on) {
    if (m_window) m_window->show();
    m_panels.splitPnlLeft->move(left->width() + 10, m_panels.splitPnlLeft->y());
  } else if (m_window) {
    m_window->hide();
  }
  left->setVisible(on);
  // During set-up the visibility set above stands, and only the layout refresh is skipped.
  if ((m_formNotReady && m_formNotReady()) || !m_layout) return;
  m_layout->RefreshSlotWindows();
  if (on && m_panels.PanelRight->isVisible() && m_panels.PanelFilm->isVisible()) {
    m_layout->ApplyRightPanelWidth();
  }
}

bool TFreqFoldersSwitch::FreqFoldersBusy() { return m_window && m_window->PlayNextIfContinuous(); }
