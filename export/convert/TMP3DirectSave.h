#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

class QIODevice;

// Copies MP3 frames without re-encoding into the caller's stream, puts silent
// frames between them, and records where each copied piece landed. Main thread.
class TMP3DirectSave {
 public:
  struct Section {
    qint64 OutputStart = 0;  // bytes, base offset included
    qint64 OutputEnd = 0;
    qint64 SourceTime = 0;  // 100 ns, of the piece's first buffer
  };

  // 1152-sample frames at 44100 Hz that ms takes, cut: ms x 44100 / 1152000.
  static qint64 MpegFramesForMs(qint64 ms);

  // Clears the sections, takes the output (the caller's) and, when given, the
  // whole content of silenceUnit as the silent frame; the base offset becomes 0.
  void SetStreams(QIODevice *output, QIODevice *silenceUnit);
  // Another output for the next pieces; sections and base offset stay.
  void SetOutputStream(QIODevice *output) { output_ = output; }
  // The output position + base offset before the silence (remembered too);
  // then the silent frame MpegFramesForMs(ms) times. Nothing without output.
  qint64 AppendSilenceMs(qint64 ms);
  // Appends the bytes as one section; false (an internal error, logged)
  // without an output stream.
  bool WriteSection(const char *bytes, qint64 count, double seconds);

  qint64 SectionStart(int i) const { return sections_.value(i).OutputStart; }
  qint64 SectionStartMs(int i) const { return sections_.value(i).SourceTime / 10000; }
  const QList<Section> &Sections() const { return sections_; }
  void ClearSections() { sections_.clear(); }

  qint64 BaseOffset = 0;  // added to every output position
  qint64 PositionBeforeSilence = 0;
  qint64 RangeStart = 0;  // the caller's range pair
  qint64 RangeStop = 0;
  const QByteArray &SilenceUnit() const { return silenceUnit_; }

 private:
  QIODevice *output_ = nullptr;
  QByteArray silenceUnit_;
  QList<Section> sections_;
};
