#pragma once

#include "playback/engines/TBassGetDur_user.h"

#include <QFile>
#include <QList>
#include <QString>

#include <functional>

class QIODevice;

// Maps times of an MP3 source to times of the one-file output copied from it
// frame by frame: points at block starts and every 30 s inside blocks, placed
// at source frames, their source and output times measured between them: the
// source's first stretch decoded (its tags and coder delay), every other one
// counted in frames, as a player plays them (a decoder started inside a
// stream may drop a frame whose bit reservoir stayed behind).
class TMp3FFMainH {
 public:
  struct Point {
    qint64 SourcePos = 0;
    qint32 RequestedMs = 0;
    qint32 SourceMs = -1;
    qint32 OutputMs = -1;
    qint64 OutputPos = 0;
    bool BlockStart = false;
    qint64 BlockSourceStart = 0;
    qint64 BlockOutputStart = 0;
  };
  // Called after each measured point with the step and the number of steps.
  using StepCallback = std::function<void(int step, int steps)>;

  // Measures the source, opens it for reading and takes the output (the caller's).
  bool Open(const QString &sourcePath, QIODevice *output);
  void ClearPoints() { m_points.clear(); }
  // A block-start point stands where the block's copy begins (the frames
  // of its bit reservoir first) and lands at the given output start; any other at its
  // source offset less the block's source start plus the block's output start.
  // Returns the point's source offset.
  qint64 AddPoint(qint32 ms, bool blockStart, qint64 blockSourceStart, qint64 blockOutputStart);
  // Of points sharing a source offset only the first stays.
  void RemoveDuplicatePoints();
  void MeasurePoints(const StepCallback &step);
  // The source times only.
  void MeasureSourcePoints(const StepCallback &step);
  // Linear between the measured points around the time; outside them, and in
  // a block's last stretch, the slope of the nearest pair of the block continues.
  qint32 MapTime(qint32 ms) const;
  const QList<Point> &Points() const { return m_points; }

  // 100-ns units of the device's bytes between the offsets, decoded; 0 when
  // they cannot be measured. Added up unrounded, as FramesTime.
  static qint64 WindowTime(TBassGetDur_user &measurer, qint64 from, qint64 to);
  // 100-ns units of the MPEG audio frames that start between the offsets
  // (a frame that passes `to` by the share of its bytes before it), counted
  // rather than decoded: in an output copied frame by frame, a decoder
  // started inside the stream may drop frames whose bit reservoir stayed
  // behind, while a player plays every one of them. Callers add these up
  // unrounded: ms cut per window would drift over many windows.
  static qint64 FramesTime(QIODevice &device, qint64 from, qint64 to);

 private:
  void measurePass(bool output, int firstStep, const StepCallback &step);

  TBassGetDur m_source;
  QFile m_sourceFile;
  TBassGetDur_user m_sourceMeasurer;
  QIODevice *m_output = nullptr;  // the caller's
  QList<Point> m_points;
};
