/*
 * Asks for a folder with Qt's directory dialog, starting at a neutral place when `startFolder` is
 * no folder.
 */
#include "foundation/BrowseForFolder.h"

#include <QApplication>
#include <QFileInfo>

QString BrowseForFolder(const QString &title, const QString &startFolder,
                        QFileDialog::Options options) {
  const QString start = QFileInfo(startFolder).isDir() ? startFolder : QString();
  QString folder =
      QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, start, options);
  // The root "/" keeps its single slash.
  if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
  return folder;
}
