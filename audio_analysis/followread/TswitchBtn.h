#pragma once

#include "foundation/BusyGuard.h"

#include <QToolButton>

#include <functional>

// A toggle button whose click runs a switch: on shows it down with its on
// caption, off up with its off caption. The on/off callback gets the new state
// (false back means it failed; the button still ends on); the before/after
// callback gets false when a click starts and true when a switch-off has
// finished. A click while one runs changes nothing. Main thread only.
class TswitchBtn : public QToolButton {
 public:
  using OnOff = std::function<bool(bool on)>;
  using BeforeAfter = std::function<void(TswitchBtn *button, bool finished)>;

  explicit TswitchBtn(QWidget *parent = nullptr);

  void SetOnOff(OnOff callback) { m_onOff = std::move(callback); }
  void SetBeforeAfter(BeforeAfter callback) { m_beforeAfter = std::move(callback); }
  void SetOffCaption(const QString &caption) { m_offCaption = caption; }
  // Empty: the caption stays as it is (set by the form or its language) in
  // both states.
  void SetOnCaption(const QString &caption) { m_onCaption = caption; }
  QString OffCaption() const { return m_offCaption; }
  // A switch-on whose callback failed ends off (as after a switch-off)
  // instead of on.
  void SetEndsOffOnFailure(bool on) { m_endsOffOnFailure = on; }

  bool IsOn() const { return m_tag == 1; }
  // The state without callbacks.
  void SetOn(bool on);
  // Puts the opposite state silently, then clicks: the callbacks run and the
  // button ends in `on` (a click already running leaves only the silent part).
  void SwitchTo(bool on);
  // The click path, as a press of the button runs it.
  void Click();

 protected:
  // The state changes only through Click, never by Qt's own toggling.
  void nextCheckState() override {}

 private:
  OnOff m_onOff;
  BeforeAfter m_beforeAfter;
  QString m_offCaption;
  QString m_onCaption;
  int m_tag = 0;
  bool m_endsOffOnFailure = false;
  BusyFlag m_clicking;
};

// Gives `button` the place and look of the designed `designed` (its parent and
// place in the layout, size, tag, flat look, caption also as off caption,
// visibility, enabled state and hint).
void CopySpeedButtonLook(TswitchBtn *button, QToolButton *designed);
