#pragma once

#include <QKeyCombination>
#include <QString>

// The platform's 16-bit shortcut value that hot-key tables store: a virtual-key
// code in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt; 0 is no key.
// Texts are the platform's shortcut texts ("Ctrl+Alt+W", "Shift+Enter",
// "Ctrl+'", "F5"). Nothing here allocates except the text functions.
namespace VirtualKeys {

constexpr quint16 scShift = 0x2000;
constexpr quint16 scCtrl = 0x4000;
constexpr quint16 scAlt = 0x8000;
constexpr quint16 kModifierMask = scShift | scCtrl | scAlt;

constexpr quint8 VirtualKeyOf(quint16 shortCut) { return shortCut & 0xFF; }

// "Ctrl+Shift+Alt+<key>" in that order; empty when the low byte names no key
// (no key at all, or a modifier alone).
QString ShortCutToText(quint16 shortCut);
// The modifiers may come in any order and any case; 0 when the text names no key.
quint16 TextToShortCut(const QString &text);

// The shortcut of a key event, the same on every keyboard layout: letters are
// the letter the layout puts on the key, every other typing key is named by its
// place on a US keyboard (Ctrl+Shift+1 is '1' with Shift and Ctrl, the key right
// of L is ';' whether it shows ';' or 'Ö'). `nativeScanCode` is the event's X11
// key code (evdev code + 8); 0 when unknown, and then characters are read as
// on a US keyboard. Modifier keys alone give just their modifier bits.
quint16 ShortCutOfKey(QKeyCombination key, quint32 nativeScanCode);

}  // namespace VirtualKeys
