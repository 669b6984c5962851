#pragma once

#include "subtitle_views/timing/TTimeEdValue.h"

#include <QObject>
#include <QPointer>

class QLineEdit;
class TSpinButton;

// A time field: a line edit showing hh:mm:ss,mmm with a spin button beside
// it, driving a TTimeEdValue. Set OnChange and Validate on Value(). Main
// thread only.
class TTimeEdSet : public QObject {
 public:
  explicit TTimeEdSet(QObject *owner = nullptr) : QObject(owner) {}

  // Takes over the edit's keys and the spin button's clicks; value 0, shown.
  void Attach(QLineEdit *edit, TSpinButton *spin);
  void SetEnabled(bool enabled);
  // Shows the value; no OnChange, Modified unchanged.
  void SetTimeMs(qint32 ms);
  void Step(bool down);
  qint32 TimeMs() const { return m_value.Value(); }

  TTimeEdValue &Value() { return m_value; }

 private:
  void show();

  TTimeEdValue m_value;
  QPointer<QLineEdit> m_edit;
  QPointer<TSpinButton> m_spin;
};
