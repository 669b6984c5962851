#pragma once

#include "export/convert/TLameCoder.h"
#include "export/convert/TMP3DirectSave.h"
#include "export/convert/TQzDxWriter_Base.h"

#include <QBuffer>
#include <QByteArray>

#include <memory>

class TDxMp3_1file_Extract;
struct TExportRunSettings;

// The converter, coder and direct saver a sentence export writes all its
// pieces through: one graph built at the first piece, then one section per
// piece, each into the output its caller names.
class TExportConverter {
 public:
  explicit TExportConverter(const TExportRunSettings &settings);
  ~TExportConverter();

  // The saver's range pair; before Start or Switch.
  void SetRange(qint32 startMs, qint32 endMs);
  // Sets the converter up on the first output and opens the source; false
  // when the source cannot be opened or gives no audio.
  bool Start(QIODevice *output, qint32 silenceBeforeMs, qint32 silenceAfterMs,
             const QString &outputName);
  // The next pieces go into this output (the saver's sections stay).
  void Switch(QIODevice *output);
  // The piece from startMs to endMs; where the next sentence begins at
  // limitMs (-1: none), a frame copy ends before its frames sound there.
  void RunSection(qint32 startMs, qint32 endMs, qint32 limitMs, WriterProgress progress);
  // Ends the run and frees the graph; the saver and its sections stay.
  void Finish();
  void Cancel();

  bool Started() const { return m_started; }
  // Until Finish.
  TDxMp3_1file_Extract &Converter() { return *m_converter; }
  TMP3DirectSave &Saver() { return m_saver; }

 private:
  const TExportRunSettings &m_settings;
  TLameCoder m_coder;
  TMP3DirectSave m_saver;
  QByteArray m_silenceBytes;
  QBuffer m_silence;
  std::unique_ptr<TDxMp3_1file_Extract> m_converter;
  bool m_started = false;
  bool m_running = false;
};
