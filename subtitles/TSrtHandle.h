#pragma once

#include "subtitles/TSrtHandle_base.h"

// SRT files: numbered blocks of a time line and text lines. Read and written.
class TSrtHandle : public TSrtHandle_base {
 public:
  explicit TSrtHandle(QObject *owner = nullptr);

  bool LoadFromFile(const QString &name) override;
  bool LoadFromText(const QString &text) override;
  QString GetDocumentText() const override;
  void ShiftAll(qint32 ms, bool notify) override;
  // edges: 0 both, 1 start only, 2 end only
  void ShiftRange(int first, int last, qint32 ms, int edges, bool notify) override;
  void MoveBoundary(int row, bool startEdge, qint32 ms, bool merge, bool notify) override;
  int AddRowAtTime(qint32 ms, qint32 lengthMs) override;
  int SetEdgeAtTime(bool startEdge, qint32 ms) override;
  void AdjustGaps(qint32 ms) override;

  // Counter (from 0), time line, stored text and an empty line per row. The
  // end is the row's end plus `endExtension`, or with -1 the next row's start
  // less 1 (the last row: its own start).
  QStringList WriteSrtLines(qint32 endExtension) const;

 protected:
  // Reads the given text, or the file when `text` is null.
  bool LoadSrt(const QString &name, const QString *text);
  // True for a time line with start and end of 0 or more.
  virtual bool isTimeLine(const QString &line, qint32 &startMs, qint32 &endMs) const;
  void ShiftAllCore(qint32 ms);
  void ShiftRangeCore(int first, int last, qint32 ms, int edges);
  // Builds the rows from lines already read.
  void parseLines(const QStringList &lines);

 private:
  int SetStartAtTime(qint32 ms);
  int SetEndAtTime(qint32 ms);
  qint32 endLimitBefore(int row, qint32 ms, qint32 lengthMs) const;
};
