/*
 * Ties a line edit and a spin button to a TTimeEdValue, which holds the time and decides what is
 * accepted. Digits and clicks change the value first, then show() rewrites the text from it.
 * Attach connects the two widgets and has to come before they can have an effect.
 */
#include "subtitle_views/timing/TTimeEdSet.h"

#include "subtitle_views/timing/TSpinButton.h"
#include "subtitle_views/timing/TTimeFieldKeys.h"

#include <QFontMetrics>
#include <QLineEdit>

void TTimeEdSet::Attach(QLineEdit *edit, TSpinButton *spin) {
  // Stored first, because SetTimeMs at the end writes through m_edit.
  m_edit = edit;
  m_spin = spin;
  auto *keys = new TTimeFieldKeys(edit, [this](const QString &shown, int caret, QChar digit) {
    if (!m_value.TypeDigit(shown, caret, digit)) return false;
    show();
    return true;
  });
  keys->OnLeave = [this] {
    show();  // whatever was forced into the field gives way to the value
    if (m_value.OnChange) m_value.OnChange();
  };
  connect(spin, &TSpinButton::UpClick, this, [this] { Step(false); });
  connect(spin, &TSpinButton::DownClick, this, [this] { Step(true); });
  SetTimeMs(0);
}

void TTimeEdSet::SetEnabled(bool enabled) {
  if (m_edit) m_edit->setEnabled(enabled);
  if (m_spin) m_spin->setEnabled(enabled);
}

void TTimeEdSet::SetTimeMs(qint32 ms) {
  m_value.SetTimeMs(ms);
  show();
}

void TTimeEdSet::Step(bool down) {
  // Without an edit the value has still been stepped; just the display is skipped.
  if (!m_value.Step(down) || !m_edit) return;
  show();
  // Selects the first millisecond digit, caret 9 in 00:00:00,050.
  m_edit->setSelection(TTimeEdValue::LastFieldCaret(m_edit->text()), 1);
}

void TTimeEdSet::show() {
  if (!m_edit) return;
  const QString text = TTimeEdValue::FormatTime(m_value.Value());
  m_edit->setText(text);
  // 100 hours and more need more hour digits: the field widens.
  const int needed = m_edit->fontMetrics().horizontalAdvance(text + "00");
  if (m_edit->minimumWidth() < needed) m_edit->setMinimumWidth(needed);
}
