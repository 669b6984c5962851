#pragma once

#include <QFileDialog>
#include <QString>

// The system's folder dialog, owned by the active window. An existing
// `startFolder` is selected when it opens. The chosen folder ends with '/';
// empty when cancelled.
QString BrowseForFolder(const QString &title, const QString &startFolder,
                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
