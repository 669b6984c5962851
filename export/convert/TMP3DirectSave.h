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

  // The silent frames that come nearest to ms, each as long as the silent
  // frame's own format makes it; 0 without a silent frame.
  qint64 FramesForMs(qint64 ms) const;
  // How long a copied piece sounds on past the end of its last frame: a layer
  // III decoder overlaps each granule (576 samples) with the next. Whole ms,
  // rounded up; 0 without a silent frame.
  qint32 SoundAfterLastFrameMs() const;

  // Clears the sections, takes the output (the caller's) and, when given, the
  // whole content of silenceUnit as the silent frame; the base offset becomes 0.
  void SetStreams(QIODevice *output, QIODevice *silenceUnit);
  // Another output for the next pieces; sections and base offset stay.
  void SetOutputStream(QIODevice *output) { output_ = output; }
  // Ends a piece: the silence before it when that still waits (a piece
  // without a section, one wholly inside a dropout, keeps it); the output
  // position + base offset before the silence (remembered too); then the
  // silent frames for ms, less those that lead the last piece in when pieces
  // make one file. Nothing without output.
  qint64 AppendSilenceMs(qint64 ms);
  // The silence before the next section, written with its bytes: the frames
  // at the head of the section that read no data (those that lead its bit
  // reservoir in) are part of it.
  void AppendLeadingSilenceMs(qint64 ms);
  // Silent frames nearest to `seconds` of the source that its sound does not
  // fill (before a sound that starts after the range's start), written now.
  void WriteSilence(double seconds);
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
  // Each section goes into a file of its own, so the silences before and after
  // it stand at the file's two ends, where the decoder's delay lengthens the
  // first and shortens the second: the silent frames make up for it.
  bool SectionsAreFiles = false;
  const QByteArray &SilenceUnit() const { return silenceUnit_; }

 private:
  // The silent frames that come nearest to `samples` (per channel) of silence.
  qint64 framesForSamples(double samples) const;
  void writeSilentFrames(qint64 frames);
  void writePendingSilence(const char *sectionBytes, qint64 count);

  QIODevice *output_ = nullptr;
  QByteArray silenceUnit_;
  qint64 frameSamples_ = 0;  // of the silent frame
  int sampleRate_ = 0;
  qint64 decoderDelay_ = 0;   // samples
  qint64 pendingLeadMs_ = 0;  // silence before the next section
  // The silent frames that open the last piece (its first section: a piece comes in
  // sections, one for each buffer, and ends with its silence after).
  int lastLeadInFrames_ = 0;
  bool pieceStarts_ = true;
  QList<Section> sections_;
};
