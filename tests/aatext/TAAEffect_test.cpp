/*
 * Checks the settings object TAAEffect: when a change is reported, what Assign copies, and how the
 * settings travel through an ini section. Nested parts such as the shadow are changed through the
 * effect that holds them, and their changes reach the effect's one callback. The ini tests first
 * write and reload good values, then load single bad ones to see them brought into range.
 */
#include "aatext/TAAEffect.h"

#include "foundation/TUnicIniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(TAAEffect, ChangesAreReportedOnlyWhereTheyShow) {
  int reports = 0;
  TAAEffect effect([&](TNotifyClass *) { ++reports; });
  struct Row {
    const char *name;
    std::function<void()> change;
    int expected;
  };
  // The rows share one effect and must run in this order: the repeated alpha 30 is silent because
  // the row before set it, and the shadow's alpha counts only while the shadow is on. Assign is
  // expected to be silent as well.
  const std::vector<Row> rows = {
      {"alpha of a disabled shadow", [&] { effect.Shadow().SetAlpha(20); }, 0},
      {"enabling the shadow", [&] { effect.Shadow().SetEnabled(true); }, 1},
      {"alpha of the enabled shadow", [&] { effect.Shadow().SetAlpha(30); }, 1},
      {"the same alpha again", [&] { effect.Shadow().SetAlpha(30); }, 0},
      {"disabling the shadow", [&] { effect.Shadow().SetEnabled(false); }, 1},
      {"outline skin depth while off", [&] { effect.OutSkin().SetDepth(5); }, 0},
      {"effect blur", [&] { effect.SetBlur(10); }, 1},
      {"assigning an effect", [&] { effect.Assign(TAAEffect()); }, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    reports = 0;
    row.change();
    EXPECT_EQ(reports, row.expected);
  }
}

TEST(TAAEffect, AssignCopiesEverySetting) {
  TAAEffect source;
  source.SetAlpha(40);
  source.SetAngle(-15);
  source.SetSpray(3);
  source.SetVertMirror(true);
  // The getters give access to the parts inside the effect, so Assign has to copy those parts as
  // well as the effect's own numbers.
  source.Shadow().SetEnabled(true);
  source.Shadow().SetOffsetX(-4);
  source.OutSkin().SetEnabled(true);
  source.OutSkin().SetDepth(7);
  source.Gradual().SetEnabled(true);
  source.Gradual().SetStyle(gsCenterToTB);
  source.Texture().SetEnabled(true);
  source.Texture().SetMode(tmCenter);
  TAAEffect copy;
  copy.Assign(source);
  EXPECT_EQ(copy.Alpha(), 40);
  EXPECT_EQ(copy.Angle(), -15);
  EXPECT_EQ(copy.Spray(), 3);
  EXPECT_TRUE(copy.VertMirror());
  EXPECT_TRUE(copy.Shadow().Enabled());
  EXPECT_EQ(copy.Shadow().OffsetX(), -4);
  EXPECT_TRUE(copy.OutSkin().Enabled());
  EXPECT_EQ(copy.OutSkin().Depth(), 7);
  EXPECT_EQ(copy.Gradual().Style(), gsCenterToTB);
  EXPECT_EQ(copy.Texture().Mode(), tmCenter);
}

TEST(TAAEffect, IniRoundTripKeepsTheSettings) {
  QTemporaryDir dir;
  const QString file = dir.filePath("fx.ini");
  TAAEffect saved;
  saved.SetAlpha(55);
  saved.SetBlur(12);
  saved.SetNoise(9);
  saved.SetAngle(-30);
  saved.SetOutline(true);
  saved.OutSkin().SetEnabled(true);
  saved.OutSkin().SetColor(0x123456);
  saved.OutSkin().SetDepth(4);
  saved.Shadow().SetEnabled(true);
  saved.Shadow().SetOffsetX(-3);
  saved.Shadow().SetColor(0xFFFF00);
  saved.Gradual().SetEnabled(true);
  saved.Gradual().SetStyle(gsBottomToTop);
  saved.Texture().SetMode(tmStretched);
  {
    // The writer goes out of scope before the file is opened again, so the values loaded below
    // have to come from the saved file.
    TUnicIniFile ini(file);
    saved.SaveToIni(ini, "Sub");
    ini.UpdateFile();
  }
  TUnicIniFile ini(file);
  TAAEffect loaded;
  loaded.LoadFromIni(ini, "Sub");
  EXPECT_EQ(loaded.Alpha(), 55);
  EXPECT_EQ(loaded.Blur(), 12);
  EXPECT_EQ(loaded.Noise(), 9);
  EXPECT_EQ(loaded.Angle(), -30);
  EXPECT_TRUE(loaded.Outline());
  EXPECT_TRUE(loaded.OutSkin().Enabled());
  EXPECT_EQ(loaded.OutSkin().Color(), 0x123456u);
  EXPECT_EQ(loaded.OutSkin().Depth(), 4);
  EXPECT_TRUE(loaded.Shadow().Enabled());
  EXPECT_EQ(loaded.Shadow().OffsetX(), -3);
  EXPECT_EQ(loaded.Shadow().Color(), 0xFFFF00u);
  EXPECT_TRUE(loaded.Gradual().Enabled());
  EXPECT_EQ(loaded.Gradual().Style(), gsBottomToTop);
  // The mode is stored although the texture is off, so turning the texture on later finds the
  // earlier choice.
  EXPECT_FALSE(loaded.Texture().Enabled());
  EXPECT_EQ(loaded.Texture().Mode(), tmStretched);
}

TEST(TAAEffect, DamagedIniValuesAreBroughtIntoRange) {
  struct Row {
    const char *key;
    const char *value;
    std::function<int(const TAAEffect &)> field;
    int expected;
  };
  // Numbers beyond a limit go to the nearest bound, so angle 720 becomes 360 and is not wrapped to
  // 0. An unknown style or mode is not clamped but becomes 0, as does a blur that is no number.
  const std::vector<Row> rows = {
      {"Blur", "300", [](const TAAEffect &e) { return e.Blur(); }, 100},
      {"Blur", "-5", [](const TAAEffect &e) { return e.Blur(); }, 0},
      {"Alpha", "1000", [](const TAAEffect &e) { return e.Alpha(); }, 100},
      {"Spray", "99999", [](const TAAEffect &e) { return e.Spray(); }, 100},
      {"Noise", "-1", [](const TAAEffect &e) { return e.Noise(); }, 0},
      {"Angle", "720", [](const TAAEffect &e) { return e.Angle(); }, 360},
      {"OutSkinDepth", "100000", [](const TAAEffect &e) { return e.OutSkin().Depth(); }, 20},
      {"OutSkinDepth", "0", [](const TAAEffect &e) { return e.OutSkin().Depth(); }, 1},
      {"ShadowBlur", "255", [](const TAAEffect &e) { return e.Shadow().Blur(); }, 100},
      {"ShadowOffsetX", "-99", [](const TAAEffect &e) { return e.Shadow().OffsetX(); }, -20},
      {"vsOutSkinAlpha", "101", [](const TAAEffect &e) { return e.OutSkin().Alpha(); }, 100},
      {"GradualStyle", "9", [](const TAAEffect &e) { return int(e.Gradual().Style()); }, 0},
      {"GradualStyle", "-2", [](const TAAEffect &e) { return int(e.Gradual().Style()); }, 0},
      {"TextureMode", "4", [](const TAAEffect &e) { return int(e.Texture().Mode()); }, 0},
      {"Blur", "abc", [](const TAAEffect &e) { return e.Blur(); }, 0},
  };
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(std::string(row.key) + "=" + row.value);
    // Key and value form the file name, such as Blur300.ini, so rows with the same key do not read
    // each other's values.
    TUnicIniFile ini(dir.filePath(QString("%1%2.ini").arg(row.key, row.value)));
    ini.WriteString("S", row.key, row.value);
    TAAEffect effect;
    // Set before loading, so the style and mode rows start from a known value and not from the
    // defaults.
    effect.Gradual().SetStyle(gsCenterToLR);
    effect.Texture().SetMode(tmNormal);
    effect.LoadFromIni(ini, "S");
    EXPECT_EQ(row.field(effect), row.expected);
  }
}
