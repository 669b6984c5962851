/*
 * Shifts every row of an 8-bit LRC document and puts the header before the rows in its byte
 * output.
 */
#include "subtitles/TLrcHandle_A.h"

#include "subtitles/SubtitleTime.h"

TLrcHandle_A::TLrcHandle_A(QObject *owner) : AnsiTwin(owner) { DefaultExt = ".srt"; }

void TLrcHandle_A::ShiftAll(qint32 ms, bool notify) {
  if (notify) raiseBefore(kEditTimes, 0, GetCount() - 1);
  for (auto &row : Rows) row->Start = ClampTime(qint64(row->Start) + ms);
  // GetEnd does not derive ends from the next row here, so they are rewritten: a next start of
  // 5000 gives 4999.
  for (size_t i = 0; i + 1 < Rows.size(); ++i) Rows[i]->End = Rows[i + 1]->Start - 1;
  if (!Rows.empty()) Rows.back()->End = DefaultMediaEnd();
  Modified = true;
  if (notify) raiseAfter(kEditTimes, 0, GetCount() - 1);
}

QByteArray TLrcHandle_A::BuildLrcTextA() const {
  const QByteArray rows = AnsiTwin::BuildLrcTextA();
  return Header.isEmpty() ? rows : Header.toLatin1() + "\r\n" + rows;
}
