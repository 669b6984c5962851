#pragma once

#include "tools/convert/TSubtitleBatch.h"

// The batch converter of notes from the old link form to time tags: the note files (".note.rtf",
// without case) of a folder tree, each converted into the destination folder under its own
// name. Converting in place first keeps the original beside it, never replacing an older backup.
class TNoteBatch : public TSubtitleBatch {
 public:
  TNoteBatch() : TSubtitleBatch(QString()) {}

  // "<path less '.note.rtf'>.V150.note.rtf", or, when that exists, the first free
  // "<path less '.note.rtf'>.V150.<n>.note.rtf", so a second run keeps the only original.
  static QString BackupName(const QString &notePath);
  // Both folders exist and are one folder, however they are spelt (links, "./", case on disk).
  static bool SameFolder(const QString &a, const QString &b);

 protected:
  bool keeps(const QString &file, const QStringList &extensions) const override;
  void runRow(TRow &row, const QString &resultFolder, int overwriteMode) override;
};
