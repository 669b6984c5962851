/*
 * Converts one note per row. runRow works out the destination, makes a backup when that is the
 * source's own folder, and only then calls the converter.
 */
#include "tools/notebatch/TNoteBatch.h"

#include "foundation/FileUtils.h"
#include "subtitles/TNote_Ver150_to_200.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kNoteExt = QStringLiteral(".note.rtf");

}  // namespace

QString TNoteBatch::BackupName(const QString &notePath) {
  // Cut by length, because keeps() also lets through endings in other case: "a.NOTE.RTF" gives
  // "a.V150.note.rtf". The path must end in the extension.
  const QString stem = notePath.left(notePath.size() - kNoteExt.size());
  QString name = stem + QStringLiteral(".V150") + kNoteExt;
  for (int n = 1; QFileInfo::exists(name); ++n)
    name = stem + QStringLiteral(".V150.%1").arg(n) + kNoteExt;
  return name;
}

bool TNoteBatch::SameFolder(const QString &a, const QString &b) {
  const QString canonicalA = QFileInfo(a).canonicalFilePath();
  // canonicalFilePath is empty for a path that doesn't exist; without this test two missing
  // folders would count as one.
  return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool TNoteBatch::keeps(const QString &file, const QStringList &) const {
  return FileNameOf(file).endsWith(kNoteExt, Qt::CaseInsensitive);
}

void TNoteBatch::runRow(TRow &row, const QString &resultFolder, int) {
  const QString folder = DestinationFolder(row, resultFolder);
  const QString destination = folder + FileNameOf(row.source);
  row.destinationName = FileNameOf(destination);
  // Failure is set first, so each early return below leaves the row marked as failed.
  row.result = QStringLiteral("failed");
  row.outcome = kFailed;
  // Converting in place keeps the original first; without that copy nothing is converted.
  if (SameFolder(folder, FolderOf(row.source)) && !QFile::copy(row.source, BackupName(row.source)))
    return;
  if (!TNote_Ver150_to_200::ConvertNoteVer150To200(row.source, destination)) return;
  row.result = QStringLiteral("ok!");
  row.outcome = kDone;
  row.written = {destination};
}
