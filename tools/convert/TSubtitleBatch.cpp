/*
 * Lists subtitle files as rows and converts the checked ones to SRT. Run() works on the rows
 * Search() left: it resets their results, then runRow() picks each destination, calls the
 * converter and stores the outcome in the row, from which Count() makes its totals.
 * m_writtenThisRun carries the names already used from row to row, so that rows of one run do not
 * replace each other's files.
 */
#include "tools/convert/TSubtitleBatch.h"

#include "foundation/FileUtils.h"
#include "subtitles/TsrtH_Pool.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

TSubtitleBatch::TSubtitleBatch(QString tempSrtPath) : m_converter(std::move(tempSrtPath)) {}

QStringList TSubtitleBatch::TypeList(bool lrc, bool sami) {
  QStringList types;
  if (lrc) types << QStringLiteral(".lrc");
  if (sami) types << QStringLiteral(".smi") << QStringLiteral(".smil");
  return types;
}

void TSubtitleBatch::Search(const QString &sourceFolder, const QString &resultFolder,
                            bool subFolders, const QStringList &extensions) {
  m_rows.clear();
  // The closing slash counts in root.size() below. For root "D:/subs/" (8 characters) and folder
  // "D:/subs/ep1/", mid(8) leaves "ep1/", which goes below the result folder.
  const QString root = WithSlash(QDir::cleanPath(sourceFolder));
  QStringList files;
  QDirIterator it(root, QDir::Files,
                  subFolders ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) {
    const QString file = it.next();
    if (keeps(file, extensions)) files << file;
  }
  // The iterator promises no order; sorting also settles which of two clashing rows gets the plain
  // name.
  std::sort(files.begin(), files.end());
  for (const QString &file : files) {
    TRow row;
    row.source = file;
    if (subFolders && !resultFolder.trimmed().isEmpty()) {
      row.destinationFolder = WithSlash(resultFolder) + FolderOf(file).mid(root.size());
      // mkpath() makes missing parents and succeeds on an existing folder, so several rows may
      // share one.
      QDir().mkpath(row.destinationFolder);
    }
    m_rows.append(row);
  }
}

bool TSubtitleBatch::keeps(const QString &file, const QStringList &extensions) const {
  return extensions.contains(TsrtH_Pool::ExtensionOf(file), Qt::CaseInsensitive);
}

QString TSubtitleBatch::DestinationFolder(const TRow &row, const QString &resultFolder) {
  // A folder mirrored by Search() wins over the result folder given to the run.
  if (!row.destinationFolder.isEmpty()) return row.destinationFolder;
  const QString folder = resultFolder.trimmed();
  return folder.isEmpty() ? FolderOf(row.source) : WithSlash(folder);
}

namespace {

bool anyIn(const QStringList &files, const QSet<QString> &taken) {
  return std::any_of(files.cbegin(), files.cend(),
                     [&taken](const QString &file) { return taken.contains(file); });
}

bool anyExists(const QStringList &files) {
  return std::any_of(files.cbegin(), files.cend(),
                     [](const QString &file) { return QFileInfo::exists(file); });
}

// Without a source there is nothing to split, so the name stands for itself.
QStringList targetsOf(const QString &source, const QString &destination) {
  return source.isEmpty() ? QStringList{destination}
                          : TSubtitleConverter::TargetFiles(source, destination);
}

}  // namespace

// For "a.srt" it tries "a.1.srt", "a.2.srt" and so on. When the source splits, every file of a
// number must be free, or the next number is tried.
QString TSubtitleBatch::NextFreeName(const QString &path, const QString &source,
                                     const QSet<QString> &taken) {
  const QString stem = TSubtitleConverter::WithExtension(path, QString());
  QString name;
  for (int n = 1;; ++n) {
    name = QStringLiteral("%1.%2.srt").arg(stem).arg(n);
    const QStringList files = targetsOf(source, name);
    if (!anyIn(files, taken) && !anyExists(files)) return name;
  }
}

void TSubtitleBatch::Run(const QString &resultFolder, int overwriteMode,
                         const std::function<void(int row)> &onRow) {
  m_cancel = false;
  m_writtenThisRun.clear();
  // Unchecked rows are reset too, so Count() does not include an earlier run.
  for (TRow &row : m_rows) {
    row.result.clear();
    row.outcome = kNotRun;
    row.written.clear();
    row.reason.clear();
  }
  // A cancel is seen only between rows: the row under way finishes, and a request made inside
  // onRow stops the next one.
  for (int i = 0; i < m_rows.size() && !m_cancel; ++i) {
    if (!m_rows[i].checked) continue;
    runRow(m_rows[i], resultFolder, overwriteMode);
    if (onRow) onRow(i);
  }
}

void TSubtitleBatch::runRow(TRow &row, const QString &resultFolder, int overwriteMode) {
  const QString folder = DestinationFolder(row, resultFolder);
  QString destination =
      folder + TSubtitleConverter::WithExtension(FileNameOf(row.source), QStringLiteral(".srt"));
  const QStringList targets = TSubtitleConverter::TargetFiles(row.source, destination);
  // Tested before the mode, or overwriting would replace an earlier row's file and skipping would
  // drop this row. If a.lrc and a.smi share a folder, the first writes a.srt and the second
  // a.1.srt.
  if (anyIn(targets, m_writtenThisRun)) {
    destination = NextFreeName(destination, row.source, m_writtenThisRun);
  } else if (anyExists(targets)) {
    if (overwriteMode == kSkip) {
      row.result = QStringLiteral("Ignore!  already exists. ");
      row.outcome = kSkipped;
      return;
    }
    // Overwrite mode falls through with the destination unchanged.
    if (overwriteMode == kNewName) destination = NextFreeName(destination, row.source);
  }
  QStringList written;
  const bool ok = m_converter.ConvertFile(row.source, destination, &row.reason, &written);
  QStringList names;
  row.written = written;
  for (const QString &file : written) {
    m_writtenThisRun.insert(file);
    names << FileNameOf(file);
  }
  // When nothing was written, the row shows the name that was tried.
  row.destinationName =
      names.isEmpty() ? FileNameOf(destination) : names.join(QStringLiteral(", "));
  row.result = ok ? QStringLiteral("ok!") : QStringLiteral("failed");
  row.outcome = ok ? kDone : kFailed;
}

TSubtitleBatch::TTally TSubtitleBatch::Count() const {
  TTally tally;
  for (const TRow &row : m_rows) {
    // Counts files, not rows: a source split in two adds 2.
    tally.written += int(row.written.size());
    if (row.outcome == kSkipped) ++tally.skipped;
    // simplified() folds the line breaks of a reason, keeping each failed file on one line.
    if (row.outcome == kFailed)
      tally.failed << FileNameOf(row.source) +
                          (row.reason.isEmpty() ? QString()
                                                : QStringLiteral(": ") + row.reason.simplified());
  }
  return tally;
}
