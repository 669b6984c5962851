#pragma once

#include "export/convert/TDxConverterBase.h"

#include <QString>

#include <memory>

class TDxEmptySrtConverter;
class TSafeSaveFile;

// One waveform generation: the media decoded by the converter that fits its
// kind into a work file beside the waveform (made new under a name of its own),
// then renamed into place under the waveform name, or a free numbered one. Main thread; the
// conversion lets the application's events run, so Cancel works from a button while Run runs.
class TWaveformJob {
 public:
  enum Result { kError = 0, kDone = 1, kCancelled = 2 };

  struct Settings {
    QString Media;
    QString Folder;  // empty: the media's folder
    QString Target;  // the waveform's path; empty: the media's name in Folder
    bool Notify = true;
    bool Overwrite = true;
    qint32 StreamIndex = 0;
    qint32 ChannelChoice = 0;  // 0 both, 1 left, 2 right
    bool BandPassOn = false;
    qint32 LowHz = 1500;
    qint32 HighHz = 2000;
  };

  // The converter for a media file by its extension (".swf", ".mp3", others),
  // and for a plain WAV file (by its content) the one that reads its samples
  // as they lie, unless the sound is `filtered` (a band-pass or a channel
  // chosen), which the graph's filter stage does.
  static std::unique_ptr<TDxEmptySrtConverter> ConverterFor(const QString &media,
                                                            bool filtered = false);

  void SetGraphProgress(TDxConverterBase::GraphProgress progress) {
    m_graphProgress = std::move(progress);
  }
  void SetWriterProgress(WriterProgress progress) { m_writerProgress = std::move(progress); }

  // Runs the generation. kError comes with the reason in `error`: the media
  // gave no waveform, the file could not be written whole (the system's
  // reason), no name was free, or the name to replace is a link onto a file
  // that holds no waveform (left as it is). Only a whole new file replaces an existing
  // waveform, and a cancelled run never does.
  Result Run(const Settings &settings, QString *error);
  // Stops the running conversion; between runs it only marks the cancel.
  void Cancel();
  bool Cancelled() const { return m_cancelled; }
  // Where the last run's waveform went (empty when nowhere).
  QString OutputPath() const { return m_output; }

 private:
  void setUp(TDxEmptySrtConverter &converter, const Settings &settings, const QString &path);
  // Commits the work file to the waveform name, or to a free numbered one;
  // gives the name, or empty (with `error`) when none is free or the commit
  // failed.
  QString placeWorkFile(const Settings &settings, const QString &path, TSafeSaveFile &work,
                        QString *error);

  TDxConverterBase::GraphProgress m_graphProgress;
  WriterProgress m_writerProgress;
  TDxEmptySrtConverter *m_running = nullptr;
  bool m_cancelled = false;
  QString m_output;
};
