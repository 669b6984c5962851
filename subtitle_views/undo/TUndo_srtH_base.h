#pragma once

#include "subtitle_views/undo/TUndoObject.h"
#include "subtitles/TSrtHandle_base.h"

#include <QDateTime>
#include <QPointer>

// One edit of a subtitle handle: copies of the affected rows before and after
// it and their row ranges, by edit kind (SubtitleEditKind, plus 6: a boundary
// drag started, and 9: a row deleted by the waveform layer). Undo and Redo
// work through handle operations that raise no edit events, then send the
// handle's change notice with the step as source, kind 2, rows -1..-1. Undoing the first edit
// since the file was saved clears the handle's modified flag.
class TUndo_srtH_base : public TUndoObject {
 public:
  static constexpr int kUnset = -99;
  // The kinds only the waveform layer raises.
  static constexpr quint8 kEdgeDragStarted = 6;  // before only: a boundary drag starts
  static constexpr quint8 kWaveRowDeleted = 9;   // after only: a row was deleted

  TUndo_srtH_base(TSrtHandle_base *handle, quint8 kind);

  bool Undo() override;
  bool Redo() override;

  // Appends copies of rows first..last (start and end; raw and display text
  // `withTexts`); nothing when last < first or a row doesn't exist.
  void SnapshotBefore(int first, int last, bool withTexts);
  void SnapshotAfter(int first, int last, bool withTexts);
  // Overwrites after-copy (row - first) of each row first..last.
  void UpdateAfter(int first, int last, bool withTexts);

  TSrtHandle_base *Handle() const { return m_handle; }
  // After every after-edit event the listener passed to this step.
  virtual void AfterEdit() {}
  // A newer step was opened: no more events come to this one.
  virtual void Close() {}

  quint8 Kind;
  quint8 OpenedKind;  // the kind that opened the step
  int BeforeFirst = kUnset;
  int BeforeLast = kUnset;
  int AfterFirst = kUnset;
  int AfterLast = kUnset;
  int RunCount = 0;
  RowList Before;
  RowList After;

 protected:
  // False for a handle whose rows are not stored as rows (a dictation's are
  // the tags of its text): its step keeps no row copies, only the ranges.
  virtual bool keepsRowCopies() const { return true; }
  // Clean before this step's edit, and unsaved since (still modified, the file as it was).
  bool backToSaved() const;
  void notifyChanged(bool clean);

 private:
  void snapshot(RowList &into, int first, int last, bool withTexts) const;
  void writeTimes(const RowList &rows, int first);
  // Inserts `rows` before `at` and deletes `deleteCount` rows after them.
  void replaceRows(const RowList &rows, int at, int deleteFrom, int deleteTo, int current);

  QPointer<TSrtHandle_base> m_handle;
  bool m_wasModified;  // before this step's edit
  QDateTime m_savedAt;
};
