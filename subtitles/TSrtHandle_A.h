#pragma once

#include "subtitles/TSrtHandle.h"
#include "subtitles/TSrtHandle_Base_A.h"

// 8-bit SRT files. Time lines must keep the start in the first 12 characters;
// the times are edited only by shifting all rows and adjusting gaps.
class TSrtHandle_A : public AnsiTwin<TSrtHandle> {
 public:
  explicit TSrtHandle_A(QObject *owner = nullptr) : AnsiTwin(owner) {}

  void ShiftRange(int, int, qint32, int, bool) override {}
  void MoveBoundary(int, bool, qint32, bool, bool) override {}
  int AddRowAtTime(qint32, qint32) override { return -1; }
  int SetEdgeAtTime(bool, qint32) override { return -1; }

 protected:
  bool isTimeLine(const QString &line, qint32 &startMs, qint32 &endMs) const override;
};
