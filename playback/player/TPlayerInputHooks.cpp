#include "playback/player/TPlayerInputHooks.h"

#include "playback/player/IInputHookHost.h"
#include "playback/player/Tmp_base.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// X11 gives Alt with a letter the letter's text, so a text control would type it under a hot key
// (a "k" in the dictation at Alt+K); a hot key's Alt press types nothing, as in other desktops'
// text boxes.
bool typesUnderAlt(const QKeyEvent &key) {
  const Qt::KeyboardModifiers mods = key.modifiers();
  return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key.text().isEmpty();
}

}  // namespace

TPlayerInputHooks::TPlayerInputHooks(Tmp_base &player, IInputHookHost &host, QObject *parent)
    : QObject(parent), m_player(player), m_host(host) {}

TPlayerInputHooks::~TPlayerInputHooks() { RemoveHooks(); }

void TPlayerInputHooks::Install() {
  if (m_installed) return;
  qApp->installEventFilter(this);
  m_installed = true;
}

void TPlayerInputHooks::RemoveHooks() {
  if (!m_installed) return;
  qApp->removeEventFilter(this);
  m_installed = false;
}

bool TPlayerInputHooks::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return watched->isWidgetType() && KeyHook(event);
    case QEvent::MouseButtonDblClick:
      return MouseHook(watched, event);
    default:
      return false;
  }
}

bool TPlayerInputHooks::KeyHook(QEvent *event) {
  auto *key = static_cast<QKeyEvent *>(event);
  if (m_player.Open().InputLocked && MainFormActive()) return true;
  // A modal dialog's keys are its own (a typed file name must not play or
  // pause behind it); its release then finds no press to complete.
  if (QApplication::activeModalWidget()) return false;
  if (event->type() == QEvent::KeyPress) {
    if (!key->isAutoRepeat()) m_pressedKeys.insert(PressKey(*key), key->keyCombination());
    const qint32 id = m_host.IdOfShortcut(key->keyCombination(), key->nativeScanCode());
    return id != -1 && (typesUnderAlt(*key) || m_host.TakesKeyPress(id));
  }
  if (key->isAutoRepeat()) return false;
  if (event == m_lastKeyEvent && key->timestamp() == m_lastKeyTimestamp) return false;
  m_lastKeyEvent = event;
  m_lastKeyTimestamp = key->timestamp();
  const qint32 id = m_host.IdOfShortcut(PressedCombination(*key), key->nativeScanCode());
  return id != -1 && m_host.HotKeyPress(id) > 0;
}

quint32 TPlayerInputHooks::PressKey(const QKeyEvent &key) {
  return key.nativeScanCode() ? key.nativeScanCode() : quint32(key.key()) | 0x80000000u;
}

QKeyCombination TPlayerInputHooks::PressedCombination(const QKeyEvent &release) {
  const auto pressed = m_pressedKeys.constFind(PressKey(release));
  if (pressed == m_pressedKeys.constEnd()) return release.keyCombination();
  const QKeyCombination combination = *pressed;
  m_pressedKeys.erase(pressed);
  return combination;
}

bool TPlayerInputHooks::MouseHook(QObject *watched, QEvent *event) {
  auto *mouse = static_cast<QMouseEvent *>(event);
  QWidget *panel = m_host.WaveformPanel();
  if (!panel || mouse->button() != Qt::LeftButton || !watched->isWidgetType()) return false;
  auto *target = static_cast<QWidget *>(watched);
  return target == panel || panel->isAncestorOf(target);
}

bool TPlayerInputHooks::MainFormActive() {
  QWidget *main = m_host.MainForm();
  return main && QApplication::activeWindow() == main->window();
}
