/*
 * Checks the small helpers that forms share: exported texts, fonts in ini files, the grip zones of
 * a panel, the band layout of a cool bar and the place of a window. Most tests save through a
 * helper, change the live values, load again and compare. Damaged or missing entries must leave
 * the current value in place. The constant texts and the settings file names are globals, so a
 * test that changes a text puts it back.
 */
#include "foundation/SharedUtils.h"
#include "foundation/ConstStrings.h"
#include "foundation/FormPlace.h"
#include "foundation/PanelGrip.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/TcoolBarPosIni.h"
#include "platform/widgets/TCoolBar.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(SharedUtils, LinuxNeedsNoElevatedHelper) {
  EXPECT_EQ(OsClass(), 0);
  EXPECT_FALSE(OsNeedsElevatedHelper());
}

TEST(SharedUtils, ConstantTextsLoadAndExport) {
  QTemporaryDir dir;
  const QString lang = dir.filePath("eng.lang");
  // With false the texts are loaded from the file, with true they are written to it.
  LoadSaveConstStrings(false, dir.filePath("missing.lang"));  // nothing happens
  EXPECT_EQ(cnts_MainSubt, QString::fromUtf8("主字幕"));

  {
    TUnicIniFile ini(lang);
    ini.WriteString("Other", "x", "1");
  }
  LoadSaveConstStrings(false, lang);  // no section: texts stay
  EXPECT_EQ(cnts_MainSubt3, QString::fromUtf8("輔"));

  LoadSaveConstStrings(true, lang);
  TUnicIniFile ini(lang);
  QStringList keys;
  ini.ReadSection("FmUtil_Const_Str", keys);
  // The count has to be changed along with the list of exported texts.
  EXPECT_EQ(keys.size(), 23);  // the two hot-key table texts have no key
  ini.WriteString("FmUtil_Const_Str", "cnts_MainSubt", "Main subtitle");
  ini.UpdateFile();
  // Kept because the load below replaces a global that other tests compare with its built-in
  // value.
  const QString saved = cnts_MainSubt;
  LoadSaveConstStrings(false, lang);
  EXPECT_EQ(cnts_MainSubt, "Main subtitle");
  cnts_MainSubt = saved;
}

TEST(SharedUtils, FontsRoundTripAndDamageKeepsCurrentValues) {
  QTemporaryDir dir;
  TIniFile ini(dir.filePath("sets.ini"));
  TFontSpec font{136, 0xFF00, 1, 14, 3, "Noto Sans"};
  SaveLoadFontIni(ini, true, "Lb", '|', font);
  // The fields are saved in the order of the structure, with the colour in decimal: 0xFF00 is
  // 65280.
  EXPECT_EQ(ini.ReadString("Lb", "SlFont", {}), "136|65280|1|14|3|Noto Sans");
  TFontSpec loaded;
  SaveLoadFontIni(ini, false, "Lb", '|', loaded);
  EXPECT_EQ(loaded.name, "Noto Sans");
  EXPECT_EQ(loaded.size, 14);
  EXPECT_EQ(loaded.color, 0xFF00u);

  ini.WriteString("Lb", "SlFont", "x|12");  // damaged and short
  TFontSpec kept{1, 5, 0, 9, 0, "Sans"};
  // Each field is judged alone: "x" is no number, so the charset stays 1; 12 is taken as the
  // colour; the absent size and name stay as they were.
  SaveLoadFontIni(ini, false, "Lb", '|', kept);
  EXPECT_EQ(kept.charset, 1);
  EXPECT_EQ(kept.color, 12u);
  EXPECT_EQ(kept.size, 9);
  EXPECT_EQ(kept.name, "Sans");

  // A system colour is negative as a number; saved unsigned, it reads back.
  ini.WriteString("Lb", "SlFont", "1|-2147483640|0|9|0|Sans");
  TFontSpec system;
  SaveLoadFontIni(ini, false, "Lb", '|', system);
  // The number -2147483640 taken as 32 unsigned bits is 2147483656, or 0x80000008.
  EXPECT_EQ(system.color, 0x80000008u);
  // The unsigned form is too large for a signed 32-bit number, so the load has to accept both ways
  // of writing it.
  SaveLoadFontIni(ini, true, "Lb", '|', system);
  TFontSpec again;
  SaveLoadFontIni(ini, false, "Lb", '|', again);
  EXPECT_EQ(again.color, 0x80000008u);
}

TEST(SharedUtils, PanelGripZones) {
  QWidget panel;
  panel.resize(200, 100);
  struct Row {
    int x, y;
    TGripCursor hit;
    TGripCommand command;
  } rows[] = {
      {3, 50, TGripCursor::SizeWE, TGripCommand::SizeLeft},
      {100, 50, TGripCursor::Arrow, TGripCommand::Move},
      {100, 3, TGripCursor::SizeNS, TGripCommand::SizeTop},
      {3, 3, TGripCursor::SizeNWSE, TGripCommand::SizeTopLeft},
      {198, 98, TGripCursor::SizeNWSE, TGripCommand::SizeBottomRight},
      {198, 3, TGripCursor::SizeNESW, TGripCommand::SizeTopRight},
      {250, 50, TGripCursor::None, TGripCommand::Nothing},
  };
  // The panel is 200 by 100, so 198 and 98 lie 2 pixels inside the far edges, and 250 is outside,
  // where neither function offers anything.
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message() << row.x << "," << row.y);
    EXPECT_EQ(PanelGripHitTest(&panel, row.x, row.y), row.hit);
    EXPECT_EQ(PanelGripCommand(&panel, row.x, row.y), row.command);
  }
  PanelGripSetCursor(&panel, 100, 3);  // the top edge shows the default cursor
  EXPECT_EQ(panel.cursor().shape(), Qt::ArrowCursor);
  // The cursor shown is not the one the hit test names: this corner tests as diagonal but shows
  // horizontal sizing.
  PanelGripSetCursor(&panel, 3, 3);
  EXPECT_EQ(panel.cursor().shape(), Qt::SizeHorCursor);
}

// Gives each test a bar with three bands of width 80, holding tbPlay, tbRepeat and tbSpeed in that
// order. The form is declared first because the bar and the store are built on it, and it is
// therefore destroyed after the store.
class CoolBarTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QWidget form;
  TCoolBar *bar = new TCoolBar(&form);
  QVector<QAction *> actions;
  QVector<QWidget *> controls;
  TcoolBarPosIni store{&form};

  void SetUp() override {
    // The object name becomes part of the ini section, which the damage test below writes to by
    // hand.
    form.setObjectName("TFmSvPlayer_Main");
    for (const char *name : {"tbPlay", "tbRepeat", "tbSpeed"}) {
      auto *c = new QLabel(name);
      c->setObjectName(name);
      controls << c;
      actions << new QAction(name, &form);
      bar->AddBand(c, 80);
    }
    store.Init(dir.filePath("sets.ini"), bar);
    // Actions and controls are matched by index, so both lists have to be filled in the same
    // order.
    store.SetEntries(actions, controls);
    bar->ApplyLayout();
  }
};

TEST_F(CoolBarTest, BandOrderBreaksAndWidthsSurviveAReload) {
  bar->Band(0).Control = controls[2];
  bar->Band(2).Control = controls[0];
  bar->Band(1).Break = true;
  bar->Band(1).Width = 150;
  store.LoadSave(true);

  // Puts the bands back to their starting state, so whatever the checks find afterwards was
  // brought by the load.
  for (int i = 0; i < 3; ++i) bar->Band(i) = {false, true, 80, controls[i]};
  store.LoadSave(false);
  EXPECT_EQ(bar->Band(0).Control, controls[2]);
  EXPECT_EQ(bar->Band(2).Control, controls[0]);
  EXPECT_TRUE(bar->Band(1).Break);
  EXPECT_EQ(bar->Band(1).Width, 150);
  // Action 0 belongs to control 0, which now sits in band 2.
  EXPECT_EQ(store.BandOfAction(actions[0]), 2);
}

TEST_F(CoolBarTest, DamagedValuesNeverLoseAControl) {
  {
    TIniFile ini(dir.filePath("sets.ini"));
    // Each band takes four values, the first being the break, the third the width and the fourth
    // the control's index. Band 0 has an unreadable width and index 99 out of range, and band 1 is
    // cut off after two values.
    ini.WriteString("TFmSvPlayer_Main_PageScroller", "slFCoolBar_BandsInfo", "1!1!x!99!0!1");
    ini.WriteString("TFmSvPlayer_Main_PageScroller", "slFCoolBar_BandsInfoPg", "tbPlay=a;b");
  }
  store.LoadSave(false);
  QList<QWidget *> placed;
  for (int i = 0; i < 3; ++i) placed << bar->Band(i).Control;
  // With three bands and three controls, finding each control placed also means that none is
  // placed twice.
  for (QWidget *c : controls) EXPECT_TRUE(placed.contains(c));
  EXPECT_EQ(bar->Band(0).Width, 80);

  // A control named by two bands keeps the first; the other band gets the free one.
  TIniFile(dir.filePath("sets.ini"))
      .WriteString("TFmSvPlayer_Main_PageScroller", "slFCoolBar_BandsInfo",
                   "0!1!80!1!1!1!150!0!0!0!80!1");
  // Bands 0 and 2 both name control 1. Band 0 keeps it, band 1 takes control 0 as stored, and band
  // 2 gets control 2, the one left over.
  store.LoadSave(false);
  EXPECT_EQ(bar->Band(0).Control, controls[1]);
  EXPECT_EQ(bar->Band(1).Control, controls[0]);
  EXPECT_EQ(bar->Band(2).Control, controls[2]);
}

TEST(SharedUtils, FormPlaceRoundTrips) {
  QTemporaryDir dir;
  // Points the global settings file names into the temporary folder before the form's place is
  // saved there.
  InitUserFileNames(dir.path());
  QWidget form;
  form.setObjectName("TFmOptions");
  form.setGeometry(40, 50, 300, 200);
  SaveLoadFormPlace(&form, true);
  // Moved and shrunk, so that the stored size can only come back through the load.
  form.setGeometry(0, 0, 10, 10);
  SaveLoadFormPlace(&form, false);
  EXPECT_EQ(form.size(), QSize(300, 200));
  EXPECT_EQ(TIniFile(SetsIniFile).ReadInteger("TFmOptions", "form_Left", 0), 40);

  // A window without a stored place is left unplaced, for the program to place.
  QWidget fresh;
  fresh.setObjectName("NeverStored");
  SaveLoadFormPlace(&fresh, false);
  // Qt sets this attribute once a window is given a position; while it is clear, the window can
  // still be placed by default.
  EXPECT_FALSE(fresh.testAttribute(Qt::WA_Moved));
}

}  // namespace
