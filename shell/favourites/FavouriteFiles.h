#pragma once

#include "shell/favourites/TLinkF.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One row of the favourites' file list.
struct TFavouriteFile {
  QString Name;  // the file name
  QString Path;
  TLinkF Link;
};

// The files of `folder` (with its subfolders when asked; folders reached
// through symbolic links are not entered; hidden entries are passed over),
// sorted without regard to case.
QStringList CollectFolderFiles(const QString &folder, bool subfolders);

// A file is media when its whole last extension, in lower case, is one of
// `mediaExts`; a name without an extension never is.
bool IsMediaFile(const QString &path, const QStringList &mediaExts);

// The media files of the folder with their companion marks, in sorted order.
// A folder that does not exist lists nothing.
QList<TFavouriteFile> ListMediaFiles(const QString &folder, bool subfolders,
                                     const QStringList &mediaExts, const TCompanionRules &rules);

// Continuous play: the first row after `lastPlayed` (wrapping to the first
// row past the end) whose file exists, searched to the end of the list; -1
// when there is none.
int NextPlayableRow(int lastPlayed, int rowCount, const std::function<bool(int row)> &exists);
