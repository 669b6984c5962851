// Every key of the default table, pressed on a US and on a German keyboard,
// reaches the same stored value and text.
#include "HotkeyRig.h"
#include "platform/win/VirtualKeys.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/THkeyGridRows.h"

#include <QKeySequence>

#include <gtest/gtest.h>

#include <optional>

namespace {

// One physical key: its X11 key code and the keys Qt reports for it, without
// and with Shift, on each layout (letters report their capital either way).
struct PhysicalKey {
  // The code belongs to the place on the keyboard, whatever the layout shows there: 29 is Y on the
  // US layout and Z on the German one.
  quint32 code;
  Qt::Key usBase, usShift, deBase, deShift;
};

// Qt numbers the keys of Latin-1 characters by their code points, so the cast gives the key
// reported for Shift+3 on a German keyboard.
constexpr Qt::Key kSection = static_cast<Qt::Key>(0xA7);  // '§'

// The interesting rows are those where the layouts differ: codes 29 and 52 exchange Y and Z, 34,
// 47 and 48 report umlauts, and most shifted digits give other signs. Function keys are missing
// because keyFor works them out. A new default key on a place not listed here needs a row.
const PhysicalKey kKeys[] = {
    {10, Qt::Key_1, Qt::Key_Exclam, Qt::Key_1, Qt::Key_Exclam},
    {11, Qt::Key_2, Qt::Key_At, Qt::Key_2, Qt::Key_QuoteDbl},
    {12, Qt::Key_3, Qt::Key_NumberSign, Qt::Key_3, kSection},
    {13, Qt::Key_4, Qt::Key_Dollar, Qt::Key_4, Qt::Key_Dollar},
    {14, Qt::Key_5, Qt::Key_Percent, Qt::Key_5, Qt::Key_Percent},
    {15, Qt::Key_6, Qt::Key_AsciiCircum, Qt::Key_6, Qt::Key_Ampersand},
    {16, Qt::Key_7, Qt::Key_Ampersand, Qt::Key_7, Qt::Key_Slash},
    {17, Qt::Key_8, Qt::Key_Asterisk, Qt::Key_8, Qt::Key_ParenLeft},
    {18, Qt::Key_9, Qt::Key_ParenLeft, Qt::Key_9, Qt::Key_ParenRight},
    {19, Qt::Key_0, Qt::Key_ParenRight, Qt::Key_0, Qt::Key_Equal},
    {24, Qt::Key_Q, Qt::Key_Q, Qt::Key_Q, Qt::Key_Q},
    {25, Qt::Key_W, Qt::Key_W, Qt::Key_W, Qt::Key_W},
    {26, Qt::Key_E, Qt::Key_E, Qt::Key_E, Qt::Key_E},
    {27, Qt::Key_R, Qt::Key_R, Qt::Key_R, Qt::Key_R},
    {28, Qt::Key_T, Qt::Key_T, Qt::Key_T, Qt::Key_T},
    {29, Qt::Key_Y, Qt::Key_Y, Qt::Key_Z, Qt::Key_Z},
    {30, Qt::Key_U, Qt::Key_U, Qt::Key_U, Qt::Key_U},
    {31, Qt::Key_I, Qt::Key_I, Qt::Key_I, Qt::Key_I},
    {32, Qt::Key_O, Qt::Key_O, Qt::Key_O, Qt::Key_O},
    {33, Qt::Key_P, Qt::Key_P, Qt::Key_P, Qt::Key_P},
    {34, Qt::Key_BracketLeft, Qt::Key_BraceLeft, Qt::Key_Udiaeresis, Qt::Key_Udiaeresis},
    {35, Qt::Key_BracketRight, Qt::Key_BraceRight, Qt::Key_Plus, Qt::Key_Asterisk},
    {38, Qt::Key_A, Qt::Key_A, Qt::Key_A, Qt::Key_A},
    {39, Qt::Key_S, Qt::Key_S, Qt::Key_S, Qt::Key_S},
    {40, Qt::Key_D, Qt::Key_D, Qt::Key_D, Qt::Key_D},
    {41, Qt::Key_F, Qt::Key_F, Qt::Key_F, Qt::Key_F},
    {42, Qt::Key_G, Qt::Key_G, Qt::Key_G, Qt::Key_G},
    {43, Qt::Key_H, Qt::Key_H, Qt::Key_H, Qt::Key_H},
    {44, Qt::Key_J, Qt::Key_J, Qt::Key_J, Qt::Key_J},
    {45, Qt::Key_K, Qt::Key_K, Qt::Key_K, Qt::Key_K},
    {46, Qt::Key_L, Qt::Key_L, Qt::Key_L, Qt::Key_L},
    {47, Qt::Key_Semicolon, Qt::Key_Colon, Qt::Key_Odiaeresis, Qt::Key_Odiaeresis},
    {48, Qt::Key_Apostrophe, Qt::Key_QuoteDbl, Qt::Key_Adiaeresis, Qt::Key_Adiaeresis},
    {52, Qt::Key_Z, Qt::Key_Z, Qt::Key_Y, Qt::Key_Y},
    {53, Qt::Key_X, Qt::Key_X, Qt::Key_X, Qt::Key_X},
    {54, Qt::Key_C, Qt::Key_C, Qt::Key_C, Qt::Key_C},
    {55, Qt::Key_V, Qt::Key_V, Qt::Key_V, Qt::Key_V},
    {56, Qt::Key_B, Qt::Key_B, Qt::Key_B, Qt::Key_B},
    {57, Qt::Key_N, Qt::Key_N, Qt::Key_N, Qt::Key_N},
    {58, Qt::Key_M, Qt::Key_M, Qt::Key_M, Qt::Key_M},
    {59, Qt::Key_Comma, Qt::Key_Less, Qt::Key_Comma, Qt::Key_Semicolon},
    {60, Qt::Key_Period, Qt::Key_Greater, Qt::Key_Period, Qt::Key_Colon},
    {61, Qt::Key_Slash, Qt::Key_Question, Qt::Key_Minus, Qt::Key_Underscore},
    {36, Qt::Key_Return, Qt::Key_Return, Qt::Key_Return, Qt::Key_Return},
    {111, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up},
    {113, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left},
    {114, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right},
    {116, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
    {115, Qt::Key_End, Qt::Key_End, Qt::Key_End, Qt::Key_End},
};

enum class Layout { Us, German };

// The key a learner presses for the last part of a table text: the key showing
// that letter, or for any other key the one at its US place.
std::optional<PhysicalKey> keyFor(const QString &name, Layout layout) {
  // The length check keeps the letter F itself out of this branch.
  if (name.size() > 1 && name.startsWith('F')) {
    const int n = name.mid(1).toInt();
    // The key codes have a gap after F10: F1 gives 67 and F10 gives 76, but F11 gives 95 and F12
    // gives 96. The formula holds up to F12.
    const quint32 code = n <= 10 ? 66 + n : 95 + (n - 11);
    const auto key = static_cast<Qt::Key>(Qt::Key_F1 + n - 1);
    return PhysicalKey{code, key, key, key, key};
  }
  const bool letter = name.size() == 1 && name[0].isLetter();
  for (const PhysicalKey &key : kKeys) {
    // Letters are looked up by what the German key shows, so "Z" finds code 29 there and code 52
    // on the US layout. Other keys go by their US place: "/" finds code 61, although that key
    // reports a minus on the German layout.
    const Qt::Key shown = layout == Layout::German && letter ? key.deBase : key.usBase;
    if (QKeySequence(shown).toString() == name) return key;
    // Qt calls this key "Return" while the table writes "Enter", so comparing the texts alone
    // would miss it.
    if (name == "Enter" && shown == Qt::Key_Return) return key;
  }
  // Reached when no listed key fits. The test then fails by name instead of passing over the key.
  return std::nullopt;
}

}  // namespace

TEST(KeyLayouts, EveryDefaultKeyRoundTripsOnUsAndGermanKeyboards) {
  THkeyGridRows grid;
  ASSERT_TRUE(LoadHkeyTable(grid, ShippedTable("default.Hkey")));
  int pressed = 0;
  for (int r = 0; r < grid.RowCount(); ++r) {
    const QString text = grid.CellText(r, Hkey::col_Hkey);
    if (text.isEmpty()) continue;
    const quint16 value = VirtualKeys::TextToShortCut(text);
    // A text that is not empty must be a real key, since 0 is the value for no key.
    ASSERT_NE(value, 0) << text.toStdString();
    const bool shift = value & VirtualKeys::scShift;
    Qt::KeyboardModifiers mods;
    if (shift) mods |= Qt::ShiftModifier;
    if (value & VirtualKeys::scCtrl) mods |= Qt::ControlModifier;
    if (value & VirtualKeys::scAlt) mods |= Qt::AltModifier;
    // Takes the part after the last plus sign: "Ctrl+Shift+1" gives "1". A key text ending in a
    // plus sign would give an empty name, which keyFor does not find.
    const QString name = text.section('+', -1);
    for (Layout layout : {Layout::Us, Layout::German}) {
      SCOPED_TRACE(text.toStdString() + (layout == Layout::Us ? " US" : " German"));
      const std::optional<PhysicalKey> key = keyFor(name, layout);
      ASSERT_TRUE(key.has_value());
      // With Shift held Qt reports the shifted sign, so the 1 key arrives as an exclamation mark
      // on both layouts and has to be turned back into 1.
      const Qt::Key qtKey = layout == Layout::Us ? (shift ? key->usShift : key->usBase)
                                                 : (shift ? key->deShift : key->deBase);
      // The key code goes along because the Qt key alone can mislead. Shift+7 on a German keyboard
      // reports a slash, and only code 16 tells that the 7 key was pressed.
      const quint16 fromEvent = VirtualKeys::ShortCutOfKey(QKeyCombination(mods, qtKey), key->code);
      EXPECT_EQ(fromEvent, value);
      EXPECT_EQ(VirtualKeys::ShortCutToText(fromEvent), text);
      ++pressed;
    }
  }
  EXPECT_GT(pressed, 0);  // the table has keys to press
}
