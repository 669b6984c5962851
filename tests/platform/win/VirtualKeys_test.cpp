/*
 * Checks the way from a shortcut value to its text and back, and the way from a key event to such
 * a value. A value is a key code in the low byte with modifier bits above it, so the expected
 * values are put together with a bitwise or. Where keyboard layouts differ, an event is told by
 * its key, by its scan code or by both, and the rows of the last test show which one decides.
 */
#include "platform/win/VirtualKeys.h"

#include <gtest/gtest.h>

using namespace VirtualKeys;

TEST(VirtualKeys, EveryNamedKeyRoundTripsWithEveryModifierSet) {
  // The loop passes over codes without a name, so a key that lost its name would go unnoticed
  // there. The count catches it: 26 + 10 + 24 + 10 + 33 = 103.
  int named = 0;
  for (int vk = 1; vk < 256; ++vk) {
    if (ShortCutToText(vk).isEmpty()) continue;
    ++named;
    // Steps of the lowest modifier bit go through each combination, from none to all three.
    for (int mods = 0; mods <= kModifierMask; mods += scShift) {
      const quint16 value = mods | vk;
      SCOPED_TRACE(ShortCutToText(value).toStdString());
      EXPECT_EQ(TextToShortCut(ShortCutToText(value)), value);
    }
  }
  // Letters, digits, F1-F24, the number-pad digits and the other named keys.
  EXPECT_EQ(named, 26 + 10 + 24 + 10 + 33);
}

TEST(VirtualKeys, TextsOfTheTables) {
  struct Row {
    const char *text;
    quint16 value;
  } rows[] = {
      {"Ctrl+Alt+W", scCtrl | scAlt | 'W'},
      {"Ctrl+Shift+1", scCtrl | scShift | '1'},
      {"Shift+Enter", scShift | 0x0D},
      {"Alt+Enter", scAlt | 0x0D},
      {"Ctrl+'", scCtrl | 0xDE},
      {"Ctrl+[", scCtrl | 0xDB},
      {"Ctrl+]", scCtrl | 0xDD},
      {"Ctrl+;", scCtrl | 0xBA},
      {"Alt+,", scAlt | 0xBC},
      {"Alt+.", scAlt | 0xBE},
      {"Alt+/", scAlt | 0xBF},
      {"Ctrl+Up", scCtrl | 0x26},
      {"Alt+Right", scAlt | 0x27},
      {"End", 0x23},
      {"F11", 0x7A},
      {"Num 7", 0x67},
      {"Ctrl+Num Del", scCtrl | 0x6E},
      {"Del", 0x2E},
  };
  // These texts are in the form that is also written, with Ctrl ahead of Alt or Shift, so each row
  // must hold in both directions.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TextToShortCut(row.text), row.value);
    EXPECT_EQ(ShortCutToText(row.value), row.text);
  }
}

TEST(VirtualKeys, ReadsModifiersInAnyOrderAndCase) {
  EXPECT_EQ(TextToShortCut("shift+CTRL+q"), scCtrl | scShift | 'Q');
  EXPECT_EQ(TextToShortCut("Alt+Shift+Ctrl+f5"), kModifierMask | 0x74);
}

// The key has to come last, so "A+Ctrl" fails although both parts are known. Modifiers without a
// key have no text either.
TEST(VirtualKeys, TextsThatNameNoKeyGiveZero) {
  for (const char *text :
       {"", "Ctrl+", "Ctrl+Alt+", "Ctrl+Foo", "Win+A", "(none)", "A+Ctrl", "F25"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TextToShortCut(text), 0);
  }
  EXPECT_EQ(ShortCutToText(0), "");
  EXPECT_EQ(ShortCutToText(scCtrl), "");
  EXPECT_EQ(ShortCutToText(scAlt | 0xFF), "");
}

TEST(VirtualKeys, KeyEvents) {
  const auto ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier,
             keypad = Qt::KeypadModifier;
  // A Latin letter goes by the key itself: German Z stays 'Z' at scan code 29. Other signs go by
  // their place, so '/' at 16 is the 7 key, and scan code 0 falls back on the US meaning of the
  // sign. A modifier pressed alone gives just its bit, with no key code.
  struct Row {
    const char *name;
    QKeyCombination key;
    quint32 scanCode;
    quint16 value;
  } rows[] = {
      {"shifted digit, US place", QKeyCombination(ctrl | shift, Qt::Key_Exclam), 10,
       scCtrl | scShift | '1'},
      {"shifted digit, no place known", QKeyCombination(ctrl | shift, Qt::Key_Exclam), 0,
       scCtrl | scShift | '1'},
      {"German shift+7 is '/'", QKeyCombination(shift, Qt::Key_Slash), 16, scShift | '7'},
      {"German Ö is the key right of L", QKeyCombination(ctrl, Qt::Key_Odiaeresis), 47,
       scCtrl | 0xBA},
      {"German Z sits where US has Y", QKeyCombination(ctrl, Qt::Key_Z), 29, scCtrl | 'Z'},
      {"Cyrillic letter by its place", QKeyCombination(alt, static_cast<Qt::Key>(0x0424)), 38,
       scAlt | 'A'},
      {"the extra key of 105-key boards", QKeyCombination(Qt::Key_Less), 94, 0xE2},
      {"US quote without a place", QKeyCombination(ctrl, Qt::Key_Apostrophe), 0, scCtrl | 0xDE},
      {"shift+tab", QKeyCombination(shift, Qt::Key_Backtab), 23, scShift | 0x09},
      {"keypad enter", QKeyCombination(keypad, Qt::Key_Enter), 104, 0x0D},
      {"keypad digit", QKeyCombination(keypad, Qt::Key_7), 79, 0x67},
      {"keypad arrow without Num Lock", QKeyCombination(keypad, Qt::Key_Up), 80, 0x26},
      {"keypad plus", QKeyCombination(keypad, Qt::Key_Plus), 86, 0x6B},
      {"function key", QKeyCombination(alt, Qt::Key_F4), 70, scAlt | 0x73},
      {"Ctrl alone", QKeyCombination(ctrl, Qt::Key_Control), 37, scCtrl},
      {"Shift alone", QKeyCombination(shift, Qt::Key_Shift), 50, scShift},
      {"unknown key", QKeyCombination(Qt::Key_VolumeUp), 123, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ShortCutOfKey(row.key, row.scanCode), row.value);
  }
}
