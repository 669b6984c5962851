#pragma once

#include "export/sentences/TExportFeedback.h"
#include "export/sentences/TExportRunSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;
class TMP3DirectSave;
class TSrtBlockHandle;
class TSrtHandle_base;

// What the one-file export hands the re-timing once its MP3 is written: its
// settings (the silence after as the mode used it) and what it wrote.
struct TRetimeInput : TExportRunSettings {
  const TSrtHandle_base *Source = nullptr;
  TSrtBlockHandle *Blocks = nullptr;
  int Mode = 0;  // 0 every sentence, 1 long pauses cut, 2 the whole range
  int RepeatCount = 1;
  qint32 OutputMs = 0;  // of the written MP3
  bool Stopped = false;
  QIODevice *Output = nullptr;  // the written MP3, open for reading
  const TMP3DirectSave *Saver = nullptr;
};

// Gives the rows of the source subtitle times that fit the one-file MP3: by
// measured points of an MP3 source copied frame by frame, by the sections the
// direct saver recorded for other sources, or in proportion to the measured
// block durations for re-encoded audio. RowMap gives each new row's source row.
class TSubtitleRetimer {
 public:
  explicit TSubtitleRetimer(const TExportFeedback &feedback) : m_feedback(feedback) {}

  void RetimeSubtitle(const TRetimeInput &input, TSrtHandle_base *target);
  // Writes each other subtitle file of the media with the re-timed rows and
  // its own texts aligned to them; a name already used gets "." + the number
  // of names so far before the extension. Names in `refused` (the inputs,
  // compared canonically) are not written: a message says so. A subtitle
  // without rows (a dictation just begun) has no texts to give and is left
  // out. Gives the files written.
  QStringList WriteOtherSubtitles(const TSrtHandle_base *source, const TSrtHandle_base *retimed,
                                  const QString &savedName, const QStringList &otherFiles,
                                  const QString &folder, const QString &prefix,
                                  const QString &extension, const QStringList &refused);

  // The name each of the other subtitle files is written under (empty for a
  // file without rows, which is left out), as WriteOtherSubtitles names them.
  static QStringList OtherSubtitleNames(const QString &savedName, const QStringList &otherFiles,
                                        const QString &folder, const QString &prefix,
                                        const QString &extension);
  // folder + prefix + the file's name with its last extension replaced.
  static QString MakeSubtitleName(const QString &folder, const QString &prefix, const QString &file,
                                  const QString &extension);
  // Saves as LRC when the extension is ".lrc" in any case, else as SRT.
  static bool SaveRetimed(TSrtHandle_base *handle, const QString &name, const QString &extension);
  // Whether the path names one of the files (canonically, letter case ignored).
  static bool IsOneOf(const QString &path, const QStringList &files);

  QList<int> RowMap;

 private:
  void beginRows(const TSrtHandle_base *source, TSrtHandle_base *target);
  void addRow(TSrtHandle_base *target, qint32 start, qint32 end, const QString &text,
              int sourceRow);
  void pointsVariant(const TRetimeInput &input, TSrtHandle_base *target);
  void sectionsVariant(const TRetimeInput &input, TSrtHandle_base *target);
  void proportionalVariant(const TRetimeInput &input, TSrtHandle_base *target);
  // Rows of mode 0: every copy of a block, timed by the output frames; a
  // row starts its block's lead-in (ms, none when not given) after its copy.
  void repeatLayout(const TRetimeInput &input, TSrtHandle_base *target,
                    const QList<qint32> &leads = {});
  // For a copy from an MP3: how far into its copy each block starts.
  QList<qint32> framesLeadIn(const TRetimeInput &input);
  // The same by the source time of each block's first section.
  QList<qint32> sectionsLeadIn(const TRetimeInput &input) const;
  // 100-ns units of output from the anchor byte to where the source time
  // lies; with sectionStart, also the found section's start and its time.
  qint64 mapBySections(const TRetimeInput &input, QIODevice &output, qint64 anchor, qint32 ms,
                       qint64 *sectionStart, qint64 *sectionTime) const;
  void showRowStep(int row, int rows, int done);

  const TExportFeedback &m_feedback;
};
