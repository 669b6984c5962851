/*
 * Checks the registry that answers a shortcut with the command row it belongs to. LoadInfoFromGrid
 * turns grid rows into entries in the same order, and a lookup gives the row's id plus
 * HotkeyIdBase, or -1 when nothing matches. Registration is a separate, later step: it marks
 * entries with a target obtained through the host, and lookups work without it. The same entries
 * also supply the translator with key texts for references inside captions.
 */
#include "shell/hotkeys/THotkeysInfo.h"

#include "HotkeyRig.h"
#include "foundation/TQzLang.h"
#include "platform/win/VirtualKeys.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/THkeyGridRows.h"

#include <gtest/gtest.h>

using VirtualKeys::scAlt;
using VirtualKeys::scCtrl;
using VirtualKeys::scShift;
using VirtualKeys::TextToShortCut;

namespace {

// The grid is local, so the registry has to keep its own copy of the rows. Nothing is registered
// yet, even when a host is given.
THotkeysInfo registryOf(const std::vector<HkeyRowSpec> &rows, IHotkeyHost *host = nullptr) {
  THkeyGridRows grid;
  FillTable(grid, rows);
  THotkeysInfo registry;
  registry.SetHost(host);
  registry.LoadInfoFromGrid(grid);
  return registry;
}

}  // namespace

TEST(THotkeysInfo, TheDefaultTableAnswersEveryKeyWithItsRow) {
  THkeyGridRows grid;
  ASSERT_TRUE(LoadHkeyTable(grid, ShippedTable("default.Hkey")));
  THotkeysInfo registry;
  registry.LoadInfoFromGrid(grid);
  ASSERT_EQ(registry.Count(), grid.RowCount());
  struct Row {
    // A virtual key code with the modifier bits or-ed onto it: 0x0D is Enter, 0x28 is Down and
    // 0x70 is F1.
    quint16 shortCut;
    qint32 rowId;
  } rows[] = {
      {scCtrl | scAlt | 'W', 673},
      {scCtrl | scShift | '1', 801},
      {scShift | 0x0D, 914},
      {scCtrl | 0xDE, 131},
      {0x70, 481},
      {scAlt | 0x28, 925},
      {scCtrl | 'R', 65},
      {scCtrl | scShift | 'Y', 815},
      {scCtrl | scAlt | 0xBF, 953},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(VirtualKeys::ShortCutToText(row.shortCut).toStdString());
    EXPECT_EQ(registry.IdOfShortcut(row.shortCut), row.rowId + THotkeysInfo::HotkeyIdBase);
  }
  EXPECT_EQ(registry.IdOfShortcut(scCtrl | 'S'), -1);
  // Shortcut 0 stands for no key and must not match the commands in the table that have none.
  EXPECT_EQ(registry.IdOfShortcut(0), -1);
  const int entry = registry.EntryOfId(925 + THotkeysInfo::HotkeyIdBase);
  ASSERT_GE(entry, 0);
  EXPECT_EQ(registry.AreaCode(entry), -1);
  EXPECT_EQ(registry.KeyText(entry), "Alt+Down");
  EXPECT_EQ(registry.EntryOfId(12345), -1);
}

TEST(THotkeysInfo, AKeyInTwoRowsAnswersWithTheFirstAndEmptyKeysNeverMatch) {
  // The first row has no key, yet it keeps its entry: its id text is 10 + 1524 = "1534".
  const THotkeysInfo registry = registryOf({{10, ""}, {11, "Ctrl+K"}, {12, "Ctrl+K"}});
  EXPECT_EQ(registry.IdOfShortcut(scCtrl | 'K'), 11 + 1524);
  EXPECT_EQ(registry.IdOfShortcut(0), -1);
  EXPECT_EQ(registry.IdText(0), "1534");
}

TEST(THotkeysInfo, RegistersEachAreaForItsTarget) {
  FakeHotkeyHost host;
  THotkeysInfo registry = registryOf(
      {{1, "F1", "prog"}, {2, "F2", "srtEditor"}, {3, "F3", "FmNote"}, {4, "F4", "other"}}, &host);
  EXPECT_EQ(registry.RegisteredCount(), 0);
  EXPECT_EQ(registry.Mark(0), THotkeysInfo::kNotRegistered);

  registry.RegisterHotkeys();  // no subtitle editor yet
  EXPECT_EQ(registry.RegisteredCount(), 1);
  // Mark 0 is a valid target, the one prog rows get, so it must not be read as "not registered".
  EXPECT_EQ(registry.Mark(0), 0);
  EXPECT_EQ(registry.Mark(1), THotkeysInfo::kNotRegistered);

  host.editorPanel = 4711;  // the editor was created
  registry.ReregisterHotkeys();
  // With the panel there, the srtEditor row and the row with the unknown area "other" both go to
  // it. FmNote still has no target.
  EXPECT_EQ(registry.RegisteredCount(), 3);
  EXPECT_EQ(registry.Mark(1), 4711);
  EXPECT_EQ(registry.Mark(2), THotkeysInfo::kNotRegistered);
  EXPECT_EQ(registry.Mark(3), 4711);

  registry.ReleaseHotkeys();
  EXPECT_EQ(registry.RegisteredCount(), 0);
  for (int i = 0; i < registry.Count(); ++i)
    EXPECT_EQ(registry.Mark(i), THotkeysInfo::kNotRegistered);
  // Marks don't matter to the lookup.
  EXPECT_EQ(registry.IdOfShortcut(0x72), 3 + 1524);
}

TEST(THotkeysInfo, AssignToCopiesEntriesAndMarksButKeepsTheTargetsHost) {
  FakeHotkeyHost host, otherHost;
  THotkeysInfo registry = registryOf({{1, "F1"}, {2, "F2", "srtEditor"}}, &host);
  registry.RegisterHotkeys();
  THotkeysInfo backup;
  backup.SetHost(&otherHost);
  registry.AssignTo(backup);
  EXPECT_EQ(backup.Count(), 2);
  // The marks are copied as they stand, not worked out again: one of the two entries was
  // registered.
  EXPECT_EQ(backup.RegisteredCount(), 1);
  EXPECT_EQ(backup.Mark(0), 0);
  EXPECT_EQ(backup.IdOfShortcut(0x71), 2 + 1524);
  otherHost.editorPanel = 5;
  backup.RegisterHotkeys();
  // The backup registers through its own host, whose panel is 5. The source keeps its old mark, so
  // the two share no entries.
  EXPECT_EQ(backup.Mark(1), 5);
  EXPECT_EQ(registry.Mark(1), THotkeysInfo::kNotRegistered);
}

TEST(THotkeysInfo, TheTranslatorWritesTheKeyOfAReference) {
  THkeyGridRows grid;
  ASSERT_TRUE(LoadHkeyTable(grid, ShippedTable("default.Hkey")));
  THotkeysInfo registry;
  registry.LoadInfoFromGrid(grid);
  TQzLang lang;
  lang.SetReferences(registry.References(), registry.KeyTexts());
  EXPECT_EQ(lang.ExpandText("Waveform [-ActShowWform-]", nullptr), "Waveform Ctrl+Alt+S");
  EXPECT_EQ(lang.ExpandText("Next [-btnDlgNext__2-]", nullptr), "Next F9");
  // A command without a key loses its mark.
  EXPECT_EQ(lang.ExpandText("Stats [-FmNote.ActTherShowInfomation-]", nullptr), "Stats ");
  // An unknown reference stays as written, unlike a known command without a key, whose mark is
  // removed.
  EXPECT_EQ(lang.ExpandText("Unknown [-ActNothing-]", nullptr), "Unknown [-ActNothing-]");
}
