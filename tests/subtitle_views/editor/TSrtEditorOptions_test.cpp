/*
 * Checks how the editor's options are stored as one string of eleven flags joined by "!", and
 * which editor mode belongs to a program type. Saved flags go through an ini file and are read
 * back into a fresh object.
 */
#include "subtitle_views/editor/TSrtEditorOptions.h"
#include "foundation/TUnicIniFile.h"
#include "subtitle_views/editor/EditorTestPrint.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(SrtEditorOptions, SlActRoundTripsAndShortListsChangeOnlyWhatTheyHold) {
  TSrtEditorOptions defaults;
  EXPECT_EQ(defaults.ToSlAct(), "1!0!1!0!1!1!1!0!0!1!1");

  QTemporaryDir dir;
  TSrtEditorOptions changed;
  changed.ViewDuration = changed.ViewErrC = true;
  changed.AutoApply = changed.ScriptWordWrap = false;
  {
    // The writing object is gone before a second one opens the same file, so the values read below
    // come from the disk.
    TUnicIniFile ini(dir.filePath("sets_uni.ini"));
    changed.Save(ini);
  }
  TSrtEditorOptions loaded;
  {
    TUnicIniFile ini(dir.filePath("sets_uni.ini"));
    EXPECT_EQ(ini.ReadString("SrtEditor_Com", "sl_Act", ""), "1!1!1!0!1!0!1!0!1!1!0");
    loaded.Load(ini);
  }
  EXPECT_EQ(loaded.ToSlAct(), changed.ToSlAct());

  struct Case {
    const char *stored;
    const char *after;
  };
  // Flags are read from the left over the defaults. An entry that isn't a number ends the reading,
  // so "0!x!0" leaves the third flag at 1. A 2 counts as set, and entries past the eleventh are
  // ignored.
  const Case cases[] = {
      {"0!1", "0!1!1!0!1!1!1!0!0!1!1"},
      {"0!x!0", "0!0!1!0!1!1!1!0!0!1!1"},
      {"", "1!0!1!0!1!1!1!0!0!1!1"},
      {"2!0!0!0!0!0!0!0!0!0!0!1!1", "1!0!0!0!0!0!0!0!0!0!0"},
  };
  for (const Case &c : cases) {
    TSrtEditorOptions options;
    options.FromSlAct(c.stored);
    EXPECT_EQ(options.ToSlAct(), c.after) << c.stored;
  }
}

TEST(SrtEditorOptions, ProgramTypeModes) {
  // Types without an editor mode give an empty result, so callers have to test it before use.
  for (const int other : {0, 1, 2, 5, 6})
    EXPECT_FALSE(TSrtEditorMode::ForProgramType(other)) << other;
  const auto simple = TSrtEditorMode::ForProgramType(3);
  ASSERT_TRUE(simple);
  EXPECT_TRUE(simple->ForceAutoApply);
  EXPECT_FALSE(simple->LineEditorShown);
  EXPECT_FALSE(simple->EndAndDurationColumns || simple->LineNumberColumn);
  EXPECT_TRUE(simple->TimeFormatSimple);
  EXPECT_FALSE(simple->FileMenu || simple->CorrectMenu || simple->CopyBand);
  for (const int advanced : {4, 7}) {
    const auto mode = TSrtEditorMode::ForProgramType(advanced);
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->ForceAutoApply);
    EXPECT_TRUE(mode->LineEditorShown && mode->ViewAndEditMenus && mode->EditBand);
    EXPECT_FALSE(mode->TimeFormatSimple);
  }
}
