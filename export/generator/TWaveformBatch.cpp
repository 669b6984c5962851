#include "export/generator/TWaveformBatch.h"

#include "export/generator/WaveformFileNames.h"
#include "foundation/FileUtils.h"
#include "foundation/MediaFileKinds.h"

#include <QFileInfo>

#include <algorithm>

const QString TWaveformBatch::kNotWritable = QStringLiteral("The file can not be written!");

void TWaveformBatch::Search(const QString &folder, bool subFolders, const QString &extensions,
                            const std::function<void(const QString &)> &onFile) {
  Rows.clear();
  QString start = folder.trimmed();
  if (!start.endsWith('/')) start += '/';
  QStringList files;
  FindFilesRecursive(start + "*.*", files, subFolders);
  std::sort(files.begin(), files.end());
  const QStringList wanted = extensions.toLower().split(';', Qt::SkipEmptyParts);
  for (const QString &file : files) {
    if (!wanted.contains(LowerFileExt(file))) continue;
    if (onFile) onFile(file);
    const QFileInfo info(file);
    Row row;
    row.File = info.fileName();
    row.Folder = info.absolutePath() + '/';
    if (!FileWritable(WaveformPathFor(file, {}))) {
      row.Checked = false;
      row.Result = kNotWritable;
    }
    Rows.append(row);
  }
}

int TWaveformBatch::NextRow(int from, Mode mode) const {
  for (int i = std::max(from, 0); i < Rows.size(); ++i) {
    const Row &row = Rows[i];
    if (!row.Checked || !row.Result.isEmpty()) continue;
    if (mode == kSkip && QFileInfo::exists(WaveformPathFor(row.Path(), {}))) continue;
    return i;
  }
  return -1;
}

void TWaveformBatch::SetResult(int row, int result, const QString &reason) {
  if (row < 0 || row >= Rows.size()) return;
  static const char *const texts[] = {"error!", "Ok!", "user stop!"};
  Rows[row].Result = QString::fromLatin1(texts[std::clamp(result, 0, 2)]);
  if (result <= 0 && !reason.isEmpty())
    Rows[row].Result += u' ' + reason.simplified();  // one line in the grid
  if (result == 1) Rows[row].Checked = false;
}

TWaveformBatch::Tally TWaveformBatch::Count(Mode mode) const {
  Tally tally;
  for (const Row &row : Rows) {
    if (row.Result == QLatin1String("Ok!")) {
      ++tally.Written;
    } else if (row.Result.startsWith(QLatin1String("error!")) || row.Result == kNotWritable) {
      const QString reason = row.Result.mid(row.Result.startsWith(QLatin1String("error!")) ? 6 : 0);
      tally.Failed.append(row.File + QLatin1String(": ") + reason.trimmed());
    } else if (row.Checked && row.Result.isEmpty() && mode == kSkip &&
               QFileInfo::exists(WaveformPathFor(row.Path(), {}))) {
      ++tally.Skipped;
    }
  }
  return tally;
}

void TWaveformBatch::CheckAll(bool on) {
  for (Row &row : Rows) row.Checked = on;
}

bool RestDue(qint64 sinceRestMs, int sectionMinutes) {
  return sectionMinutes > 0 && sinceRestMs >= qint64(sectionMinutes) * 60000;
}
