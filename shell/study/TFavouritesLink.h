#pragma once

#include "shell/favourites/IFreqFoldersHost.h"
#include "shell/study/IFavouriteFoldersServices.h"

#include <memory>

class IStudyRun;
class IStudyLayout;
class IStudyCommands;
class IStudyFrame;
class TFreqFoldersSwitch;

// The favourite-folders pane as a study window: answers the pane's host from
// the main window, registers its services, and makes the pane's switch on the
// first files-manager command (the layout exists by then). Main thread only.
class TFavouritesLink : public IFreqFoldersHost, public IFavouriteFoldersServices {
 public:
  TFavouritesLink(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                  IStudyFrame &frame);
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
  IStudyRun &m_run;
  IStudyLayout &m_layout;
  IStudyCommands &m_commands;
  IStudyFrame &m_frame;
  std::unique_ptr<TFreqFoldersSwitch> m_switch;
};
