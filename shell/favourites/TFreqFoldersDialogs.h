#pragma once

#include <QString>

#include <functional>

class QWidget;

// The favourite-folders pane's modal questions and its shell call, replaceable
// so tests never block or start a file manager.
struct TFreqFoldersDialogs {
  // A file chosen in the open dialog; empty for Cancel.
  std::function<QString(QWidget *parent)> ChooseFile;
  // An input box: caption, prompt, proposed text; false for Cancel.
  std::function<bool(QWidget *parent, const QString &caption, const QString &prompt, QString &text)>
      InputQuery;
  // Shows the folder in the file manager.
  std::function<void(const QString &folder)> OpenFolder;

  static TFreqFoldersDialogs Standard();
};
