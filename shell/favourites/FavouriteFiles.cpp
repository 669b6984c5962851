/*
 * Lists a folder's media files and picks the next one to play. ListMediaFiles collects the files
 * in sorted order, filters them by extension and has the companions counted from the same list.
 * NextPlayableRow works on row numbers alone and asks its callback whether a row's file exists.
 */
#include "shell/favourites/FavouriteFiles.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

QStringList CollectFolderFiles(const QString &folder, bool subfolders) {
  // Case-folded keys sorted once: a favourite may hold tens of thousands of files.
  QList<std::pair<QString, QString>> keyed;
  QDirIterator it(QDir::cleanPath(folder), QDir::Files | QDir::NoDotAndDotDot,
                  subfolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) {
    const QString path = it.next();
    keyed.append({path.toCaseFolded(), path});
  }
  std::sort(keyed.begin(), keyed.end());
  QStringList paths;
  paths.reserve(keyed.size());
  for (const auto &entry : keyed) paths << entry.second;
  return paths;
}

bool IsMediaFile(const QString &path, const QStringList &mediaExts) {
  const int slash = int(path.lastIndexOf('/'));
  const int dot = int(path.lastIndexOf('.'));
  // In "/m/.mp4" the slash is at 2 and the dot at 3, so 3 <= 3 means no extension; a dot in a
  // folder name lies before the slash and fails too.
  if (dot <= slash + 1) return false;  // no extension (a leading dot is a hidden name)
  return mediaExts.contains(path.mid(dot).toLower());
}

QList<TFavouriteFile> ListMediaFiles(const QString &folder, bool subfolders,
                                     const QStringList &mediaExts, const TCompanionRules &rules) {
  QList<TFavouriteFile> rows;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return rows;
  const QStringList paths = CollectFolderFiles(folder, subfolders);
  for (int i = 0; i < paths.size(); ++i) {
    if (!IsMediaFile(paths[i], mediaExts)) continue;
    // Gets the whole unfiltered list, since companions such as subtitles are not media themselves.
    rows.append(
        {paths[i].mid(paths[i].lastIndexOf('/') + 1), paths[i], CountCompanions(paths, i, rules)});
  }
  return rows;
}

int NextPlayableRow(int lastPlayed, int rowCount, const std::function<bool(int row)> &exists) {
  int start = lastPlayed + 1;
  // After row 4 of 5 the search starts at 0; after row 2 it tries 3 and 4 and gives -1 without
  // going back.
  if (start >= rowCount || start < 0) start = 0;
  for (int row = start; row < rowCount; ++row) {
    if (exists(row)) return row;
  }
  return -1;
}
