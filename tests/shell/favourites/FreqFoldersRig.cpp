/*
 * Runs the favourites pane on temporary program and user folders and plays the part of its
 * dialogs. The constructor redirects the global folders before a pane exists, pane() builds it on
 * first use, and its callbacks record what they are asked and answer from the rig's fields. These
 * are read at the time of the call, so a test may change them later.
 */
#include "FreqFoldersRig.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"

#include <QDir>
#include <QFile>
#include <QTableWidget>

FreqFoldersRig::FreqFoldersRig() : savedProgramDir_(ProgramDir), savedUserDir_(UserDir) {
  ProgramDir = dir.filePath("prog/");
  InitUserFileNames(dir.filePath("user"));
}

FreqFoldersRig::~FreqFoldersRig() {
  // The pane calls back into the rig and was set up on the temporary folders, so it has to go
  // before the old ones return.
  pane_.reset();
  ProgramDir = savedProgramDir_;
  if (!savedUserDir_.isEmpty()) InitUserFileNames(savedUserDir_);
}

QString FreqFoldersRig::make(const QStringList &files) {
  for (const QString &file : files) {
    const QString full = dir.filePath(file);
    QDir().mkpath(full.left(full.lastIndexOf('/')));
    QFile f(full);
    f.open(QIODevice::WriteOnly);
  }
  return dir.path() + '/';
}

TFmFreqFolders &FreqFoldersRig::pane() {
  if (pane_) return *pane_;
  TFreqFoldersDialogs dialogs;
  dialogs.ChooseFile = [this](QWidget *) { return chosenFile; };
  dialogs.InputQuery = [this](QWidget *, const QString &, const QString &prompt, QString &text) {
    inputPrompts << prompt + '|' + text;
    // Without a scripted answer the question counts as cancelled. With OK, a null text keeps the
    // proposed one, while an empty but not null text replaces it.
    if (inputAnswers.isEmpty()) return false;
    const auto [ok, typed] = inputAnswers.takeFirst();
    if (ok && !typed.isNull()) text = typed;
    return ok;
  };
  dialogs.OpenFolder = [this](const QString &folder) { openedFolders << folder; };
  pane_ = std::make_unique<TFmFreqFolders>(this, nullptr, dialogs);
  pane_->Init();
  return *pane_;
}

QStringList FreqFoldersRig::shownNames() const {
  QStringList names;
  // Needs an earlier call of pane(), as nothing is created here.
  QTableWidget *list = pane_->LvFile;
  for (int row = 0; row < list->rowCount(); ++row) {
    names << list->item(row, TFmFreqFolders::kNameColumn)->text();
  }
  return names;
}

QString FreqFoldersRig::setting(const QString &key) const {
  TUnicIniFile ini(SetsUniIniFile);
  return ini.ReadString(key.section('/', 0, 0), key.section('/', 1), "<none>");
}
