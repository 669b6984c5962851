/*
 * Gives the subtitle tests one way to fill a handle with rows, read its times back and log its
 * edit events. Rows are written straight into the handle's storage, while times are read through
 * its getters, so the results include whatever the handle type derives.
 */
#pragma once

#include "subtitles/TSrtHandle_base.h"

#include <QString>

#include <initializer_list>
#include <vector>

struct RowSpec {
  qint32 start;
  qint32 end;
  const char *text = "";
};

// Replaces the handle's rows; display texts equal the stored texts.
inline void setRows(TSrtHandle_base &h, std::initializer_list<RowSpec> rows) {
  h.Rows.clear();
  for (const RowSpec &r : rows)
    h.Rows.push_back(std::make_unique<TsrtRec>(r.start, r.end, r.text, r.text));
}

// Ends come from GetEnd, so a handle that derives its ends reports those and not the stored
// values.
inline std::vector<std::pair<qint32, qint32>> timesOf(const TSrtHandle_base &h) {
  std::vector<std::pair<qint32, qint32>> out;
  for (int i = 0; i < h.GetCount(); ++i) out.emplace_back(h.GetStart(i), h.GetEnd(i));
  return out;
}

inline std::vector<qint32> startsOf(const TSrtHandle_base &h) {
  std::vector<qint32> out;
  for (int i = 0; i < h.GetCount(); ++i) out.push_back(h.GetStart(i));
  return out;
}

// Records the before- and after-edit events of a handle.
struct EditEvent {
  bool before;
  int kind;
  int first;
  int last;
  bool operator==(const EditEvent &) const = default;
};

// Both callbacks hold a reference to the log, so it must outlive further edits of the handle.
inline void recordEdits(TSrtHandle_base &h, std::vector<EditEvent> &log) {
  h.OnBeforeEdit = [&log](TSrtHandle_base *, quint8 kind, int first, int last) {
    log.push_back({true, kind, first, last});
  };
  h.OnAfterEdit = [&log](TSrtHandle_base *, quint8 kind, int first, int last) {
    log.push_back({false, kind, first, last});
  };
}

inline std::ostream &operator<<(std::ostream &os, const EditEvent &e) {
  return os << (e.before ? "before" : "after") << " kind " << e.kind << " (" << e.first << ", "
            << e.last << ")";
}
