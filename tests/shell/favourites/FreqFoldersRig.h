#pragma once

#include "shell/favourites/IFreqFoldersHost.h"
#include "shell/favourites/TFmFreqFolders.h"
#include "support/ScriptedMessageBox.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The pane over private settings and program folders, with a recording host
// and scripted questions.
class FreqFoldersRig : public IFreqFoldersHost {
 public:
  FreqFoldersRig();
  ~FreqFoldersRig() override;

  QStringList MediaExtensions() override { return {".mp3", ".AVI "}; }
  void OpenFavouriteFile(const QString &path) override { opened << path; }
  void HideFreqFolders() override { ++hideRequests; }

  // Creates the files (with folders) below the rig's folder; returns its path.
  QString make(const QStringList &files);
  QString path(const QString &relative) const { return dir.filePath(relative); }
  // The pane, created and initialised on first use.
  TFmFreqFolders &pane();
  QStringList shownNames() const;
  QString setting(const QString &key) const;

  QTemporaryDir dir;
  ScriptedMessageBox box;
  QStringList opened;
  int hideRequests = 0;
  QString chosenFile;
  QList<std::pair<bool, QString>> inputAnswers;  // OK or Cancel, and the text typed
  QStringList inputPrompts;
  QStringList openedFolders;

 private:
  std::unique_ptr<TFmFreqFolders> pane_;
  QString savedProgramDir_, savedUserDir_;
};
