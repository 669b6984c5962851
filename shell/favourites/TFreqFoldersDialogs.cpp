#include "shell/favourites/TFreqFoldersDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QUrl>

TFreqFoldersDialogs TFreqFoldersDialogs::Standard() {
  TFreqFoldersDialogs dialogs;
  dialogs.ChooseFile = [](QWidget *parent) { return QFileDialog::getOpenFileName(parent); };
  dialogs.InputQuery = [](QWidget *parent, const QString &caption, const QString &prompt,
                          QString &text) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, text, &ok);
    if (ok) text = answer;
    return ok;
  };
  // Through the desktop's opener with a file URL, never a command line built from the path.
  dialogs.OpenFolder = [](const QString &folder) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
  };
  return dialogs;
}
