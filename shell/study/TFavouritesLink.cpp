#include "shell/study/TFavouritesLink.h"

#include "shell/favourites/TFmFreqFolders.h"
#include "shell/favourites/TFreqFoldersSwitch.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/IStudyHost.h"
#include "shell/study/TStudyWindowRegistry.h"

TFavouritesLink::TFavouritesLink(IStudyHost &main) : m_main(main) {
  m_main.StudyWindows().Register(*this);
}

TFavouritesLink::~TFavouritesLink() { m_main.StudyWindows().Unregister(*this); }

QStringList TFavouritesLink::MediaExtensions() {
  QStringList extensions;
  if (!m_main.OptionsWindow()) return extensions;
  for (const TMediaExtList *list :
       {&m_main.OptionsWindow()->VideoExts(), &m_main.OptionsWindow()->AudioExts()})
    for (const TMediaExt &ext : *list) extensions.append(ext.Ext);
  return extensions;
}

void TFavouritesLink::OpenFavouriteFile(const QString &path) { m_main.OpenFavouriteFile(path); }

void TFavouritesLink::HideFreqFolders() {
  if (m_switch) m_switch->ShowFreqFolders(false);
}

void TFavouritesLink::ActShowFreqDirExecute() {
  if (!m_switch)
    m_switch = std::make_unique<TFreqFoldersSwitch>(
        this, *m_main.LayoutPanels(), m_main.PanelLayout(),
        m_main.Action(QStringLiteral("ActShowFreqDir")), [this] { return m_main.StillStarting(); });
  m_switch->ActShowFreqDirExecute();
}

bool TFavouritesLink::PlayNextIfContinuous() { return m_switch && m_switch->FreqFoldersBusy(); }

void TFavouritesLink::StopContinuousPlay() {
  if (m_switch && m_switch->Window()) m_switch->Window()->StopContinuousPlay();
}

QList<TStudyCommand> TFavouritesLink::Commands() {
  return {{"ActShowFreqDir", [this] { ActShowFreqDirExecute(); }}};
}
