#include "subtitles/TLrcHandle_A.h"

#include <algorithm>
#include <limits>

TLrcHandle_A::TLrcHandle_A(QObject *owner) : AnsiTwin(owner) { DefaultExt = ".srt"; }

void TLrcHandle_A::ShiftAll(qint32 ms, bool notify) {
  if (notify) raiseBefore(kEditTimes, 0, GetCount() - 1);
  for (auto &row : Rows)
    row->Start = static_cast<qint32>(
        std::clamp<qint64>(qint64(row->Start) + ms, 0, std::numeric_limits<qint32>::max()));
  for (size_t i = 0; i + 1 < Rows.size(); ++i) Rows[i]->End = Rows[i + 1]->Start - 1;
  if (!Rows.empty()) Rows.back()->End = DefaultMediaEnd();
  Modified = true;
  if (notify) raiseAfter(kEditTimes, 0, GetCount() - 1);
}

QByteArray TLrcHandle_A::BuildLrcTextA() const {
  const QByteArray rows = AnsiTwin::BuildLrcTextA();
  return Header.isEmpty() ? rows : Header.toLatin1() + "\r\n" + rows;
}
