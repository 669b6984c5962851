#pragma once

#include "subtitles/TSrtHandle.h"

#include <QString>

#include <string>
#include <vector>

// Rows i = 0..count-1 from i s + 100 ms to i s + 800 ms, texts "row <i>".
inline void fillRows(TSrtHandle_base &h, int count) {
  h.Rows.clear();
  for (int i = 0; i < count; ++i) {
    const QString text = QString("row %1").arg(i);
    h.Rows.push_back(std::make_unique<TsrtRec>(i * 1000 + 100, i * 1000 + 800, text, text));
  }
}

// Each row as "start-end raw|display", readable in a failure message.
using RowState = std::vector<std::string>;

inline RowState stateOf(const TSrtHandle_base &h) {
  RowState out;
  for (const auto &r : h.Rows)
    out.push_back(
        QString("%1-%2 %3|%4").arg(r->Start).arg(r->End).arg(r->RawText, r->Text).toStdString());
  return out;
}
