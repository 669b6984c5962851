#pragma once

#include "subtitles/TLrcHandle.h"
#include "subtitles/TSrtHandle_Base_A.h"

// 8-bit LRC files. Rows keep the ends they were given; the times are edited
// only by shifting all rows.
class TLrcHandle_A : public AnsiTwin<TLrcHandle> {
 public:
  explicit TLrcHandle_A(QObject *owner = nullptr);

  qint32 GetEnd(int row) const override { return TSrtHandle_base::GetEnd(row); }
  void ShiftAll(qint32 ms, bool notify) override;
  void ShiftRange(int, int, qint32, int, bool) override {}
  void MoveBoundary(int, bool, qint32, bool, bool) override {}
  int AddRowAtTime(qint32, qint32) override { return -1; }
  QByteArray BuildLrcTextA() const override;
};
