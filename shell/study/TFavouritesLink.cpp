/*
 * Joins the favourite-folders pane to the main window. The pane's switch is made by the first run
 * of ActShowFreqDir, and later calls reach the pane through it. In the other direction the pane
 * asks this object, as its host, for the media extensions and for opening a chosen file. Before
 * the switch exists, hiding and stopping do nothing and continuous play counts as off.
 */
#include "shell/study/TFavouritesLink.h"

#include "shell/favourites/TFmFreqFolders.h"
#include "shell/favourites/TFreqFoldersSwitch.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyLayout.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/TStudyWindowRegistry.h"

TFavouritesLink::TFavouritesLink(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                                 IStudyFrame &frame)
    : m_run(run), m_layout(layout), m_commands(commands), m_frame(frame) {
  m_run.StudyWindows().Register(*this);
}

TFavouritesLink::~TFavouritesLink() { m_run.StudyWindows().Unregister(*this); }

QStringList TFavouritesLink::MediaExtensions() {
  // Video extensions come first, then audio; without an options window the list is empty. The loop
  // runs over pointers, so neither list is copied.
  QStringList extensions;
  if (!m_run.OptionsWindow()) return extensions;
  for (const TMediaExtList *list :
       {&m_run.OptionsWindow()->VideoExts(), &m_run.OptionsWindow()->AudioExts()})
    for (const TMediaExt &ext : *list) extensions.append(ext.Ext);
  return extensions;
}

void TFavouritesLink::OpenFavouriteFile(const QString &path) { m_frame.OpenFavouriteFile(path); }

void TFavouritesLink::HideFreqFolders() {
  if (m_switch) m_switch->ShowFreqFolders(false);
}

void TFavouritesLink::ActShowFreqDirExecute() {
  // The layout is dereferenced here and not in the constructor, so the panels must exist by the
  // first command. The start-up test is passed as a function and so gives the state at the time it
  // is called.
  if (!m_switch)
    m_switch =
        std::make_unique<TFreqFoldersSwitch>(this, *m_layout.LayoutPanels(), m_layout.PanelLayout(),
                                             m_commands.Action(QStringLiteral("ActShowFreqDir")),
                                             [this] { return m_frame.StillStarting(); });
  m_switch->ActShowFreqDirExecute();
}

bool TFavouritesLink::PlayNextIfContinuous() { return m_switch && m_switch->FreqFoldersBusy(); }

void TFavouritesLink::StopContinuousPlay() {
  if (m_switch && m_switch->Window()) m_switch->Window()->StopContinuousPlay();
}

QList<TStudyCommand> TFavouritesLink::Commands() {
  return {{"ActShowFreqDir", [this] { ActShowFreqDirExecute(); }}};
}
