/*
 * Keeps the state in m_tag and mirrors it to Qt's checked flag. User clicks and SwitchTo meet in
 * Click, which runs the callbacks before it sets the new state.
 */
#include "audio_analysis/followread/TswitchBtn.h"

#include <QLayout>
#include <QVariant>

TswitchBtn::TswitchBtn(QWidget *parent) : QToolButton(parent) {
  setCheckable(true);
  m_offCaption = text();
  connect(this, &QToolButton::clicked, this, &TswitchBtn::Click);
}

void TswitchBtn::SetOn(bool on) {
  m_tag = on ? 1 : 0;
  setChecked(on);
}

void TswitchBtn::SwitchTo(bool on) {
  SetOn(!on);
  Click();
}

void TswitchBtn::Click() {
  BusyGuard clicking(m_clicking);
  // A callback that clicks the button again returns here.
  if (!clicking) return;
  if (m_beforeAfter) m_beforeAfter(this, false);
  const bool wasOn = IsOn();
  const bool worked = !m_onOff || m_onOff(!wasOn);
  // A switch-off ends off whatever the callback returned; a failed switch-on does so only with
  // m_endsOffOnFailure.
  if (wasOn || (!worked && m_endsOffOnFailure)) {
    if (!m_onCaption.isEmpty()) setText(m_offCaption);
    SetOn(false);
    if (m_beforeAfter) m_beforeAfter(this, true);
    return;
  }
  SetOn(true);
  if (!m_onCaption.isEmpty()) setText(m_onCaption);
}

void CopySpeedButtonLook(TswitchBtn *button, QToolButton *designed) {
  QWidget *parent = designed->parentWidget();
  button->setParent(parent);
  // replaceWidget hands back the old layout item, which the caller owns.
  if (parent && parent->layout()) delete parent->layout()->replaceWidget(designed, button);
  button->setGeometry(designed->geometry());
  button->setMinimumSize(designed->minimumSize());
  button->setSizePolicy(designed->sizePolicy());
  button->setProperty("tag", designed->property("tag"));
  button->setAutoRaise(designed->autoRaise());
  button->setAutoExclusive(designed->autoExclusive());
  button->setText(designed->text());
  button->SetOffCaption(designed->text());
  button->setIcon(designed->icon());
  button->setIconSize(designed->iconSize());
  button->setToolButtonStyle(designed->toolButtonStyle());
  // Asks relative to the parent, so a form not yet shown does not make the button hidden.
  button->setVisible(designed->isVisibleTo(parent));
  button->setEnabled(designed->isEnabled());
  button->setToolTip(designed->toolTip());
}
