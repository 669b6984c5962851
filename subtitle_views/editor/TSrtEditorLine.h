#pragma once

#include "foundation/BusyGuard.h"

#include <QString>

#include <functional>

class QObject;
class TSrtHandle_base;
class TTimeEdValue;

// The editor's line editor: a copy of the edited row (begin, end, text,
// duration) until it is applied, dropped or reloaded, with the rules for
// typed and stepped times, the pending-edit question and the change notices.
// The time fields are the windows' own; this class sets their validators and
// change events. Main thread only.
class TSrtEditorLine {
 public:
  enum class Answer { Yes, No, Cancel };
  // Asked when a modified line would be left.
  using Asker = std::function<Answer(const QString &question)>;

  TSrtEditorLine(TTimeEdValue &begin, TTimeEdValue &end);

  // `source` is the editor as the change notices name it.
  void SetHandle(TSrtHandle_base *handle, QObject *source);
  TSrtHandle_base *Handle() const { return m_handle; }

  // Loads the row (everything cleared for a negative row or no rows), its
  // times as the file holds them (TSrtHandle_base::SavedStart).
  void Load(int row);
  int Row() const { return m_row; }
  QString RowNumberText() const { return QString::number(m_row + 1); }

  bool IsModified() const;
  void SetModified(bool modified);
  void SetText(const QString &text);  // as typed: marks the text modified
  QString Text() const { return m_text; }
  qint32 Begin() const;
  qint32 End() const;
  // The begin and end the line stores into `row`: a time still shown as the
  // file holds it keeps the time the handle plays by.
  qint32 BeginToStore(int row) const;
  qint32 EndToStore(int row) const;
  double Duration() const { return m_duration; }
  // Typed into the duration field: end = begin + duration.
  void SetDuration(double seconds);

  // Whether the typed or stepped time of the begin or end field may stand.
  bool ValidateLineTime(bool beginField, qint32 value, qint32 &minimum, qint32 &maximum) const;
  // A 50 ms step of the field the action names ("timeb": begin; "dec": down).
  void Nudge(const QString &actionName);

  // Stores the line into `row` (text only when it differs) and clears the
  // modified state.
  void ApplyLine(int row);
  // The apply button: the edited row stored, its grid row refilled, notice 7.
  void ActApply();
  // Before the edited row is left: true unless the user cancelled.
  bool ConfirmApplyFocusedLine(int row = -1);

  bool AutoApply = false;
  bool ModifyConfirm = true;
  bool FixedDuration = false;
  // The media length in ms; -99 or 0 while it is unknown.
  std::function<qint32()> MediaLength;
  Asker Ask;
  std::function<void(int row)> RefillRow;  // the grid shows the row anew
  // The line's fields changed from here (loaded, a time typed or stepped, the
  // duration): the window shows them anew.
  std::function<void()> Changed;

 private:
  void OnLineTimeChanged(bool beginField);
  void sendNotice(int kind) const;
  void changed() const {
    if (Changed) Changed();
  }
  bool hasRows() const;

  TTimeEdValue &m_begin;
  TTimeEdValue &m_end;
  TSrtHandle_base *m_handle = nullptr;
  QObject *m_source = nullptr;
  int m_row = -1;
  QString m_text;
  bool m_textModified = false;
  double m_duration = 0;
  BusyFlag m_confirming;
};
