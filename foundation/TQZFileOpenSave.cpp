/*
 * Chooses the folder and path under which a file derived from a media file is saved. The two
 * Resolve methods try the folders already known in a fixed order and turn to the project folder
 * dialog when none can be written. AskSaveFileName builds on ResolveSaveFolder and then either
 * accepts the proposed name silently or shows the save dialog; BuildIdxSubSrtName builds on
 * ResolveWritableFolder and asks for no name. An empty string means "don't save" and is handed up
 * through each step. Folders end with '/', so names are appended directly.
 */
#include "foundation/TQZFileOpenSave.h"

#include "foundation/FileUtils.h"
#include "foundation/MediaFileKinds.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"

#include <QFileInfo>

namespace {

// An empty folder, such as a project folder that isn't set, counts as not writable.
bool folderWritable(const QString &folder) { return !folder.isEmpty() && FolderWritable(folder); }

// "film.auto.srt" of "film.avi" with the extension ".srt" gives "auto".
QString middleOfName(const QString &media, const QString &proposedName, const QString &extension) {
  bool found = false;
  QString suffix = RelatedSuffix(FileNameOf(media), proposedName, &found);
  // A known extension is cut off whole, without regard to case; otherwise whatever WithoutExt
  // takes for the extension goes.
  if (!extension.isEmpty() && suffix.endsWith(extension, Qt::CaseInsensitive))
    suffix.chop(extension.size());
  else
    suffix = WithoutExt(suffix);
  // The default prefix in AskSaveFileName already ends with a dot, so the middle part must not
  // start with one.
  return suffix.startsWith('.') ? suffix.mid(1) : suffix;
}

// The learner is about to be asked for a project folder: without a word of
// why, the folder dialog that pops up mid-save reads as a fault.
QString askForMediaFolder(const QString &media) {
  const char *const section = "FmSvMFPrj";
  QzMessageBox(
      UiText(section, "Text_FolderNotWritable", QStringLiteral("The folder can not be written!")) +
      QStringLiteral("\n\n") + FolderOf(media) + QStringLiteral("\n\n") +
      UiText(section, "Text_ChooseProjectFolder",
             QStringLiteral("Choose a project folder: the notes, dictations and "
                            "subtitles of this lesson are kept there.")));
  return AskProjectFolder(media);
}

}  // namespace

void TQZFileOpenSave::WarnNoWriteRights(const QString &folder) {
  if (folder.isEmpty()) return;
  const char *const section = "FmSvMFPrj";
  QzMessageBox(
      UiText(section, "Text_NoWriteRights",
             QStringLiteral("You do not have the authority to write into this folder : ")) +
      QStringLiteral("\n \n") + folder + QStringLiteral("\n \n") +
      UiText(section, "Text_SelectAnotherFolder",
             QStringLiteral(" Please select another folder as your project path.")));
}

// A project folder that is set takes precedence: when it can't be written the learner is asked for
// another, and the media folder is not tried.
QString TQZFileOpenSave::ResolveWritableFolder(const QString &media, const QString &projectDir) {
  if (!projectDir.isEmpty()) {
    if (folderWritable(projectDir)) return projectDir;
    WarnNoWriteRights(projectDir);
    return AskProjectFolder(media);
  }
  const QString mediaFolder = FolderOf(media);
  return folderWritable(mediaFolder) ? mediaFolder : askForMediaFolder(media);
}

// Without a project folder the order is the proposed file's folder, the media folder, then the
// dialog. With one, the proposed folder is kept only if the proposed file itself can be written;
// next comes the project folder, then a warning and the dialog.
QString TQZFileOpenSave::ResolveSaveFolder(const QString &media, const QString &projectDir,
                                           const QString &proposedFile) {
  const QString proposedFolder = FolderOf(proposedFile);
  if (projectDir.isEmpty() && folderWritable(proposedFolder)) return proposedFolder;
  if (!projectDir.isEmpty() && FileWritable(proposedFile)) return proposedFolder;
  if (projectDir.isEmpty())
    return folderWritable(FolderOf(media)) ? FolderOf(media) : askForMediaFolder(media);
  if (folderWritable(projectDir)) return projectDir;
  WarnNoWriteRights(projectDir);
  return AskProjectFolder(media);
}

QString TQZFileOpenSave::AskSaveFileName(bool askAlways, const QString &media, QString extension,
                                         const QString &middle, const QString &prefix,
                                         const QString &filter, const QString &proposedFile,
                                         const QString &projectDir) {
  if (extension.isEmpty()) extension = LowerFileExt(proposedFile);
  // When the name is asked for anyway, a writable project folder is offered even if the proposed
  // file lies elsewhere.
  const QString folder = askAlways && folderWritable(projectDir)
                             ? projectDir
                             : ResolveSaveFolder(media, projectDir, proposedFile);
  if (folder.isEmpty()) return {};

  QString middlePart = middle;
  if (!askAlways) {
    if (folder == FolderOf(proposedFile)) {
      // In its own folder the proposed file may already exist; being writable is enough, and the
      // caller then overwrites it.
      if (FileWritable(proposedFile)) return proposedFile;
    } else {
      const QString there = folder + FileNameOf(proposedFile);
      // In another folder a file of the same name may be unrelated, so the name is accepted
      // silently only when it is still free.
      if (!QFileInfo::exists(there)) return there;
    }
    // The proposed name couldn't be used, so the dialog starts from its middle part; the `middle`
    // argument counts only when askAlways is set.
    middlePart = middleOfName(media, FileNameOf(proposedFile), extension);
  }

  ISaveNameDialog *dialog = SaveNameDialog();
  if (!dialog) return {};
  ISaveNameDialog::Request request;
  request.folder = folder;
  // "film.avi" gives the prefix "film.", which "calc" then offers as the line "1_film.".
  request.prefix = prefix.isEmpty() ? WithoutExt(FileNameOf(media)) + '.' : prefix;
  request.filterLines = filter == QLatin1String("calc")
                            ? QStringList{"1_" + request.prefix, "0_" + LowerFileExt(proposedFile)}
                            : filter.split('\n', Qt::SkipEmptyParts);
  request.extension = extension;
  // With no middle part the dialog's user name fills the gap.
  request.middle = middlePart.isEmpty() ? dialog->UserName() : middlePart;
  return dialog->AskFileName(request);
}

QString TQZFileOpenSave::BuildIdxSubSrtName(const QString &media, const QString &projectDir,
                                            const QString &idxFile) {
  const QString name = WithoutExt(FileNameOf(idxFile)) + ".idxsub.srt";
  const QString folder = ResolveWritableFolder(media, projectDir);
  if (folder.isEmpty()) return {};
  const QString stem = name.chopped(4);
  QString candidate = folder + name;
  // An existing file that can be written is accepted and will be replaced; only a blocked one
  // moves the search on. Numbers run from 02 to 99, and the result is empty when 99 is blocked
  // too.
  for (int n = 2; QFileInfo::exists(candidate) && !FileWritable(candidate); ++n) {
    if (n > 99) return {};
    candidate = folder + stem + ".idxsub" + QString::number(n).rightJustified(2, '0') + ".srt";
  }
  return candidate;
}
