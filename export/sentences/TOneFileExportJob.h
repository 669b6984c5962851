#pragma once

#include "export/sentences/TExportFeedback.h"
#include "export/sentences/TExportRunSettings.h"

class TExportConverter;
class TPartFile;
class TSrtHandle_base;

// What the one-file export is run with.
struct TOneFileSettings : TExportRunSettings {
  QString Extension = QStringLiteral(".Lrc");  // of the re-timed subtitle
  int Mode = 0;  // 0 every sentence, 1 long pauses cut, 2 the whole range
  int RepeatCount = 1;
  qint32 MaxGapMs = 2000;
  QString SubtitleFile;        // the chosen subtitle; empty without one
  QStringList OtherSubtitles;  // the media's other subtitle files
  QString TempFolder;          // for blocks too long to keep in memory
};

// Cuts the source into blocks (every sentence, long pauses cut, or the whole
// range), writes them into one MP3 (each block of modes 0 and 1 assembled
// apart and appended once or repeat-count times), then writes the subtitle
// re-timed to that MP3 and every other subtitle of the media aligned to it.
// The MP3 takes its name only when it is whole (an MP3 that cannot be written
// is removed, with the system's reason told). Main thread; Cancel from a
// Stop button.
class TOneFileExportJob {
 public:
  static constexpr qint32 kLongBlockMs = 300000;

  TOneFileExportJob(TOneFileSettings settings, const TExportFeedback &feedback);
  ~TOneFileExportJob();

  // rows: the chosen subtitle (not owned), or null.
  bool RunExtraction(TSrtHandle_base *rows);
  void Cancel();

  // folder + prefix + the source's name with ".mp3".
  static QString MakeOutputMp3Name(const QString &folder, const QString &prefix,
                                   const QString &source);
  // "mp3dbtmp.tmp" in the folder, else ".1" to ".10" before ".tmp" (the last untested).
  static QString TempFileName(const QString &folder);

  QString Mp3Name() const { return m_mp3Name; }
  QString SubtitleName() const { return m_subtitleName; }
  int BlocksWritten() const { return m_blocksWritten; }

 private:
  bool outputsAreFree(const QStringList &names);
  // "can not write to the file." with the MP3's name and the reason; false.
  bool cannotWrite(const QString &reason);
  // Gives the MP3 its name, or says why it could not.
  bool finishMp3(TPartFile &part);
  bool done(const QStringList &files);

  TOneFileSettings m_settings;
  const TExportFeedback &m_feedback;
  TExportConverter *m_running = nullptr;
  bool m_cancelled = false;
  int m_blocksWritten = 0;
  QString m_mp3Name;
  QString m_subtitleName;
};
