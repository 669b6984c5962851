#pragma once

#include "export/sentences/TExportFeedback.h"
#include "export/sentences/TExportRunSettings.h"

#include <QList>

#include <utility>

class TExportConverter;
class TPartFile;
class TSrtHandle_base;

// What the separate-files export is run with; without a subtitle one file
// covers the source to its duration.
struct TSentenceExportSettings : TExportRunSettings {
  bool UseText = true;
  int MaxNameLength = 100;
  qint32 SilenceBeforeMs = 1000;
  int CodePage = 0;  // of the name lengths; 0 the system's
};

// Writes one MP3 per subtitle row: the silence before, the row's audio
// (copied frame by frame or re-encoded) and the silence after, through one
// converter run section by section. Each file is written under a temporary
// name and takes its own once its sentence is done and it is whole. A file
// that cannot be written is removed and reported with the system's reason;
// the run goes on and ends with a summary. Main thread; Cancel from a Stop
// button.
class TSentenceExportJob {
 public:
  TSentenceExportJob(TSentenceExportSettings settings, const TExportFeedback &feedback);
  ~TSentenceExportJob();

  // rows may be null: then one file covers the media.
  void ExportSentences(const TSrtHandle_base *rows);
  void Cancel();

  int FilesWritten() const { return m_written; }
  int Failures() const { return m_failures; }
  const QStringList &WrittenFiles() const { return m_files; }
  // "N files written, M could not be written." and the first reason.
  QString Summary() const;
  // The files a run of these rows writes, in order (the source itself left out).
  QStringList PlannedFiles(const TSrtHandle_base *rows) const;

 private:
  QString sentenceText(const TSrtHandle_base *rows, int row, int limit) const;
  // The rows a run writes, each with its file's name (numbered by place).
  QList<std::pair<int, QString>> plan(const TSrtHandle_base *rows) const;
  void reportFailure(const QString &name, const QString &reason);
  // Gives a written file its name, or reports why it could not.
  void finish(TPartFile *file);
  void removeLeftovers() const;
  // The folder's MP3 files of this prefix that the run does not write (an
  // earlier export's past this one's count), by name.
  QStringList staying(const QStringList &planned) const;

  TSentenceExportSettings m_settings;
  const TExportFeedback &m_feedback;
  TExportConverter *m_running = nullptr;
  bool m_cancelled = false;
  int m_written = 0;
  int m_failures = 0;
  QString m_firstReason;
  QStringList m_files;
};
