#pragma once

#include <QString>
#include <QStringList>

// What the favourite-folders pane asks of the main window, which implements it
// and hands it over when it creates the pane. Main thread only.
class IFreqFoldersHost {
 public:
  virtual ~IFreqFoldersHost() = default;
  // The options' video then audio extensions (".mp4", lower case).
  virtual QStringList MediaExtensions() = 0;
  // Opens the file as an open from the favourites (source 0 of the open flow).
  virtual void OpenFavouriteFile(const QString &path) = 0;
  // The pane's close button: the main window hides the pane (its
  // files-manager command).
  virtual void HideFreqFolders() = 0;
};
