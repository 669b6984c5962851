#pragma once

#include "subtitle_views/timing/TTimeEdValue.h"

#include <QObject>
#include <QTimer>

#include <functional>

class TSrtHandle_base;

// Shifts the selected rows together by the delta field's value: once per
// click or hot key, or repeatedly while the apply button is held (after
// 500 ms, then every 100 ms), a whole press being one undo step.
class TSrtEditorRowAdjust : public QObject {
 public:
  enum Edges { kStartAndEnd = 0, kStartOnly = 1, kEndOnly = 2 };
  static constexpr int kFirstRepeatMs = 500;
  static constexpr int kRepeatMs = 100;

  explicit TSrtEditorRowAdjust(QObject *owner = nullptr);

  // `source` names the editor in the change notices.
  void SetHandle(TSrtHandle_base *handle, QObject *source);
  void SetRange(int first, int last);

  // One shift; `notify` lets the handle raise its own undo events.
  void AdjustOnce(bool notify);
  void Press();
  void Release();
  bool Holding() const { return m_timer.isActive(); }
  int Ticks() const { return m_ticks; }

  TTimeEdValue Delta;  // starts at 20 ms, 0 to the media length
  bool Minus = false;
  int EdgeMode = kStartAndEnd;
  std::function<qint32()> MediaLength;  // -99 or 0 while unknown
  // After each shift: the rows' times refilled, the line editor reloaded.
  std::function<void(int first, int last)> AfterAdjust;

 private:
  void tick();
  void raise(bool before) const;

  QTimer m_timer;
  TSrtHandle_base *m_handle = nullptr;
  QObject *m_source = nullptr;
  int m_first = -1;
  int m_last = -1;
  int m_ticks = 0;
  bool m_pressed = false;
};
