#pragma once

#include <QString>

// Where files derived from a media file (new subtitles, notes, timelines) are
// saved and under which name. Media often lie in folders that can't be
// written; then the learner is warned and asked for a project folder through
// the study-project window. Folders end with '/'; an empty result means the
// caller must not save.
class TQZFileOpenSave {
 public:
  static void WarnNoWriteRights(const QString &folder);
  static QString ResolveWritableFolder(const QString &media, const QString &projectDir);
  static QString ResolveSaveFolder(const QString &media, const QString &projectDir,
                                   const QString &proposedFile);
  // The path to save to. The save dialog is shown when asked always, or when
  // the proposed name can't be used as it is; cancelling it gives an empty
  // result, never the path of a file that exists. `filter` "calc" offers the
  // prefix and the proposed file's extension.
  static QString AskSaveFileName(bool askAlways, const QString &media, QString extension,
                                 const QString &middle, const QString &prefix,
                                 const QString &filter, const QString &proposedFile,
                                 const QString &projectDir);
  // "<index name>.idxsub.srt" in a writable folder; when that file exists and
  // can't be written, ".idxsub02.srt" and on up to 99; empty when none can.
  static QString BuildIdxSubSrtName(const QString &media, const QString &projectDir,
                                    const QString &idxFile);
};
