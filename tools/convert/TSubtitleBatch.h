#pragma once

#include "tools/convert/TSubtitleConverter.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The batch conversion to SRT: the source files of a folder tree by kind, one row each with its
// destination, and the run over the checked rows with its overwrite mode and cancel request.
class TSubtitleBatch {
 public:
  enum TOverwriteMode { kOverwrite = 0, kSkip = 1, kNewName = 2 };

  enum TOutcome { kNotRun, kDone, kSkipped, kFailed };

  struct TRow {
    bool checked = true;
    QString source;             // full path
    QString destinationFolder;  // mirrored below the result folder, or empty
    QString destinationName;    // set by the run
    QString result;             // "ok!", "failed", "Ignore!  already exists. "
    TOutcome outcome = kNotRun;
    QStringList written;  // the files the row wrote (several when a source splits)
    QString reason;       // why it failed, when known
  };

  // What a run left: the files written, the rows skipped (their destination exists), and the
  // rows that failed, each as "name: reason".
  struct TTally {
    int written = 0;
    int skipped = 0;
    QStringList failed;
  };
  TTally Count() const;

  explicit TSubtitleBatch(QString tempSrtPath);
  virtual ~TSubtitleBatch() = default;

  // Lists the files of `sourceFolder` (sub-folders too when `subFolders`; symbolic links to
  // folders are not followed) whose extension is one of `extensions` (whole, without case),
  // sorted by path. With sub-folders each row's destination folder mirrors its folder below
  // `resultFolder` (when one is given), and is made at once.
  void Search(const QString &sourceFolder, const QString &resultFolder, bool subFolders,
              const QStringList &extensions);
  // ".lrc" when `lrc`, then ".smi" and ".smil" when `sami`.
  static QStringList TypeList(bool lrc, bool sami);

  QList<TRow> &Rows() { return m_rows; }
  const QList<TRow> &Rows() const { return m_rows; }

  // Converts the checked rows in order while no cancel is requested; a new run clears an earlier
  // request and every result. `onRow` is told after each row (the window keeps itself alive).
  void Run(const QString &resultFolder, int overwriteMode,
           const std::function<void(int row)> &onRow = {});
  void Cancel() { m_cancel = true; }

  // The row's destination folder: its mirrored folder, else the result folder; beside the source
  // when the result folder is empty (never the file system's root).
  static QString DestinationFolder(const TRow &row, const QString &resultFolder);
  // "<path less its extension>.<n>.srt" for the first n from 1 whose files (one, or one per
  // language when `source` splits) neither exist nor are in `taken`.
  static QString NextFreeName(const QString &path, const QString &source = QString(),
                              const QSet<QString> &taken = {});

 protected:
  // Whether the search lists `file`; by default its whole extension is one of `extensions`.
  virtual bool keeps(const QString &file, const QStringList &extensions) const;
  // A file written by an earlier row of this run is never replaced by a later row (two sources
  // of one name in one folder): the later row takes a new name whatever the mode.
  virtual void runRow(TRow &row, const QString &resultFolder, int overwriteMode);

 private:
  TSubtitleConverter m_converter;
  QList<TRow> m_rows;
  QSet<QString> m_writtenThisRun;
  bool m_cancel = false;
};
