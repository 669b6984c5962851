/*
 * Converts between 16-bit shortcut values, their texts and key events. For an event, ShortCutOfKey
 * gets the low byte from virtualKeyOf, which tries the number pad, function keys, fixed keys,
 * letters, the key's place and last its US character, and then adds the modifier bits.
 * ShortCutToText and TextToShortCut both use the names from keyName, so the two directions agree
 * on them. The name table is built once; the other tables are constants.
 */
#include "platform/win/VirtualKeys.h"

#include <array>
#include <utility>

namespace VirtualKeys {
namespace {

// Letters and digits have no constants here because their virtual-key codes are their ASCII codes.
constexpr quint8 VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_PAUSE = 0x13, VK_ESCAPE = 0x1B,
                 VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
                 VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D,
                 VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B,
                 VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70,
                 VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD,
                 VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB,
                 VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2;

// Names of the keys that are not a letter, digit or function key.
constexpr std::pair<quint8, const char *> kKeyNames[] = {
    {VK_BACK, "BkSp"},       {VK_TAB, "Tab"},      {VK_RETURN, "Enter"},   {VK_PAUSE, "Pause"},
    {VK_ESCAPE, "Esc"},      {VK_SPACE, "Space"},  {VK_PRIOR, "PgUp"},     {VK_NEXT, "PgDn"},
    {VK_END, "End"},         {VK_HOME, "Home"},    {VK_LEFT, "Left"},      {VK_UP, "Up"},
    {VK_RIGHT, "Right"},     {VK_DOWN, "Down"},    {VK_INSERT, "Ins"},     {VK_DELETE, "Del"},
    {VK_MULTIPLY, "Num *"},  {VK_ADD, "Num +"},    {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num Del"},
    {VK_DIVIDE, "Num /"},    {VK_OEM_1, ";"},      {VK_OEM_PLUS, "="},     {VK_OEM_COMMA, ","},
    {VK_OEM_MINUS, "-"},     {VK_OEM_PERIOD, "."}, {VK_OEM_2, "/"},        {VK_OEM_3, "`"},
    {VK_OEM_4, "["},         {VK_OEM_5, "\\"},     {VK_OEM_6, "]"},        {VK_OEM_7, "'"},
    {VK_OEM_102, "OEM_102"},
};

// Codes without a name give an empty string, which ShortCutToText takes as no key.
QString makeKeyName(quint8 vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return QString(QChar(vk));
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return "Num " + QString::number(vk - VK_NUMPAD0);
  // F1 to F24 are consecutive codes: 0x74 - 0x70 + 1 gives "F5".
  if (vk >= VK_F1 && vk < VK_F1 + 24) return 'F' + QString::number(vk - VK_F1 + 1);
  for (const auto &[code, name] : kKeyNames)
    if (code == vk) return QString::fromLatin1(name);
  return {};
}

// The table is filled on the first call and lives until the program ends, so the returned
// reference stays valid. A quint8 can't index past its 256 entries.
const QString &keyName(quint8 vk) {
  static const std::array<QString, 256> names = [] {
    std::array<QString, 256> all;
    // The counter is an int because a quint8 would wrap from 255 to 0 and the loop would never
    // end.
    for (int vk = 0; vk < 256; ++vk) all[vk] = makeKeyName(static_cast<quint8>(vk));
    return all;
  }();
  return names[vk];
}

// Keys whose meaning no layout changes.
constexpr std::pair<int, quint8> kFixedKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE},   {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_End, VK_END},       {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},         {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},      {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
};

// Keys of the number pad while Num Lock is on.
constexpr std::pair<int, quint8> kKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
};

// The typing keys by X11 key code, from 10 ('1') to 61 ('/'), as a US keyboard
// names them; 0 marks the keys between them that are no typing keys.
constexpr int kFirstTypingCode = 10;
// The index is the key code less 10, so the zeros must stay to keep later keys in place. Code 47
// is index 37, VK_OEM_1. The number after each row is the code of its first key.
constexpr quint8 kTypingKeys[] = {
    '1',          '2',           '3',      '4',          '5',         '6', '7',
    '8',          '9',           '0',      VK_OEM_MINUS, VK_OEM_PLUS, 0,   0,  // 10
    'Q',          'W',           'E',      'R',          'T',         'Y', 'U',
    'I',          'O',           'P',      VK_OEM_4,     VK_OEM_6,    0,   0,  // 24
    'A',          'S',           'D',      'F',          'G',         'H', 'J',
    'K',          'L',           VK_OEM_1, VK_OEM_7,     VK_OEM_3,    0,   VK_OEM_5,  // 38
    'Z',          'X',           'C',      'V',          'B',         'N', 'M',
    VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2,  // 52
};
constexpr quint32 kLessGreaterCode = 94;  // the extra key left of Z on 105-key keyboards

// Characters of a US keyboard, shifted and not, when the key's place is unknown.
constexpr std::pair<int, quint8> kUsCharacters[] = {
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
};

// The first match wins. 0 means not found, and as no table holds 0 as a virtual key, callers can
// test the result directly.
template <size_t N>
quint8 lookUp(const std::pair<int, quint8> (&table)[N], int key) {
  for (const auto &[qtKey, vk] : table)
    if (qtKey == key) return vk;
  return 0;
}

// virtualKeyOf returns 0 for these before it looks at the key's place; else a modifier mapped onto
// a typing key would be taken for that key.
bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
      return true;
    default:
      return false;
  }
}

quint8 typingKeyAt(quint32 scanCode) {
  if (scanCode == kLessGreaterCode) return VK_OEM_102;
  const quint32 index = scanCode - kFirstTypingCode;
  // The subtraction is unsigned, so a code below 10 wraps to a huge index; both checks keep it out
  // of the table. Code 0, an unknown place, gives 0.
  return scanCode >= kFirstTypingCode && index < std::size(kTypingKeys) ? kTypingKeys[index] : 0;
}

quint8 virtualKeyOf(QKeyCombination combination, quint32 scanCode) {
  const int key = combination.key();
  if (isModifierKey(key)) return 0;
  // Without this flag a digit or sign on the number pad looks like the one on the main keys. Pad
  // keys not matched here, such as Enter or the arrows, go on to the steps below.
  if (combination.keyboardModifiers() & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
    if (const quint8 vk = lookUp(kKeypadKeys, key)) return vk;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  if (const quint8 vk = lookUp(kFixedKeys, key)) return vk;
  // Letters come before the key's place, so the layout decides: a key at code 24 that types A
  // gives 'A', not 'Q'.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  // The place comes before the character, so Shift+1, which arrives as an exclamation mark at code
  // 10, still gives '1'.
  if (const quint8 vk = typingKeyAt(scanCode)) return vk;
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  // Last resort when the place tells nothing; a character missing from the US table gives 0.
  return lookUp(kUsCharacters, key);
}

// Modifier prefixes in the order texts are written.
constexpr std::pair<quint16, const char *> kModifierNames[] = {
    {scCtrl, "Ctrl+"}, {scShift, "Shift+"}, {scAlt, "Alt+"}};

}  // namespace

// For 0x6057 the low byte 0x57 is "W" and the bits are Ctrl and Shift, so the text is
// "Ctrl+Shift+W".
QString ShortCutToText(quint16 shortCut) {
  const QString &name = keyName(VirtualKeyOf(shortCut));
  if (name.isEmpty()) return {};
  QString text;
  for (const auto &[bit, prefix] : kModifierNames)
    if (shortCut & bit) text += QLatin1String(prefix);
  return text + name;
}

quint16 TextToShortCut(const QString &text) {
  QStringView rest(text);
  quint16 modifiers = 0;
  // Passes repeat until one strips no prefix, which allows any order: "Alt+Ctrl+W" loses "Alt+" in
  // the first pass and "Ctrl+" in the second, and gives 0xC057.
  for (bool found = true; found;) {
    found = false;
    for (const auto &[bit, prefix] : kModifierNames)
      if (rest.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) {
        modifiers |= bit;
        rest = rest.mid(qstrlen(prefix));
        found = true;
      }
  }
  // Codes without a name have an empty one, so an empty rest would match code 1 in the loop below.
  if (rest.isEmpty()) return 0;
  for (int vk = 1; vk < 256; ++vk)
    if (rest.compare(keyName(static_cast<quint8>(vk)), Qt::CaseInsensitive) == 0)
      return modifiers | vk;
  return 0;
}

quint16 ShortCutOfKey(QKeyCombination key, quint32 nativeScanCode) {
  const Qt::KeyboardModifiers mods = key.keyboardModifiers();
  // A key that maps to nothing leaves 0 here, and the modifier bits are still added. Meta sets no
  // bit.
  quint16 shortCut = virtualKeyOf(key, nativeScanCode);
  if (mods & Qt::ShiftModifier) shortCut |= scShift;
  if (mods & Qt::ControlModifier) shortCut |= scCtrl;
  if (mods & Qt::AltModifier) shortCut |= scAlt;
  return shortCut;
}

}  // namespace VirtualKeys
