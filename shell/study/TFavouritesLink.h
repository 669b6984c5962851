#pragma once

#include "shell/favourites/IFreqFoldersHost.h"
#include "shell/study/IFavouriteFoldersServices.h"

#include <memory>

class IStudyHost;
class TFreqFoldersSwitch;

// The favourite-folders pane as a study window: answers the pane's host from
// the main window, registers its services, and makes the pane's switch on the
// first files-manager command (the layout exists by then). Main thread only.
class TFavouritesLink : public IFreqFoldersHost, public IFavouriteFoldersServices {
 public:
  explicit TFavouritesLink(IStudyHost &main);
  ~TFavouritesLink() override;

  // IStudyWindow
  QList<TStudyCommand> Commands() override;
  // IFreqFoldersHost
  QStringList MediaExtensions() override;
  void OpenFavouriteFile(const QString &path) override;
  void HideFreqFolders() override;
  // IFavouriteFoldersServices
  void ActShowFreqDirExecute() override;
  bool PlayNextIfContinuous() override;
  void StopContinuousPlay() override;

 private:
  IStudyHost &m_main;
  std::unique_ptr<TFreqFoldersSwitch> m_switch;
};
