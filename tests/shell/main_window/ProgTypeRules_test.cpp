/*
 * Checks the rules that tie a program mode, a number from 0 to 7, to its command-line word, its
 * window layouts, the visibility of its menu items and its undo menu. The tests call free
 * functions with plain values and open no window. They share only the list of layout names, which
 * is passed in as the candidates to choose from.
 */
#include "shell/main_window/ProgTypeRules.h"

#include <gtest/gtest.h>

namespace {

// The order matters: results are compared as whole lists, and the expected ones follow this order.
// A new name here must also be returned for mode 7.
const QStringList kLayouts = {"ActLout_Note",
                              "ActLout_subtEd",
                              "ActLout_dict",
                              "ActLout_SrtVw",
                              "ActLout_Dict_Note",
                              "ActLout_subtEd_Note_LR",
                              "ActLout_subtEd_Note_UB",
                              "ActLout_subtEd_Note_Cross",
                              "ActLout_subtEd_Note_dict",
                              "ActLout_SrtVw_Note_dict",
                              "ActLout_SrtVw_Note_LR",
                              "ActLout_SrtVw_Note_UB",
                              "ActLout_SrtVw_dict_LR",
                              "ActLout_subtEd_dict_LR",
                              "ActLout_subtEd_Note_dict_Cross"};

}  // namespace

TEST(ProgTypeRules, CommandLineValuesAndClamp) {
  // Case is ignored but the whole word must match: "PTFULL" gives 7, while "ptFull2" and the bare
  // digit "7" fall back to 5.
  struct Row {
    const char *value;
    quint8 mode;
  } rows[] = {{"ptDctaVB", 0},  {"ptDcta", 1},  {"PTDCTAADV", 2}, {"ptsube", 3},
              {"ptSubEAdv", 4}, {"ptPlay", 5},  {"ptPlayAdv", 6}, {"PTFULL", 7},
              {"", 5},          {"ptFull2", 5}, {"7", 5}};
  for (const Row &row : rows)
    EXPECT_EQ(ProgTypeFromCmdLine(QLatin1String(row.value)), row.mode) << row.value;
  // The basic dictation mode and anything out of range apply as the default.
  EXPECT_EQ(ClampProgType(ProgTypeFromCmdLine("ptDctaVB")), 5);
  for (quint8 mode : {quint8(0), quint8(8), quint8(200)}) EXPECT_EQ(ClampProgType(mode), 5);
  for (quint8 mode = 1; mode < 8; ++mode) EXPECT_EQ(ClampProgType(mode), mode);
}

TEST(ProgTypeRules, LayoutsOfEachMode) {
  EXPECT_EQ(LayoutActionsOfProgType(1, kLayouts), QStringList{"ActLout_Note"});
  EXPECT_EQ(LayoutActionsOfProgType(4, kLayouts),
            (QStringList{"ActLout_Note", "ActLout_subtEd", "ActLout_subtEd_Note_LR"}));
  const QStringList play = {"ActLout_Note",         "ActLout_subtEd",    "ActLout_dict",
                            "ActLout_SrtVw",        "ActLout_Dict_Note", "ActLout_SrtVw_Note_LR",
                            "ActLout_SrtVw_dict_LR"};
  EXPECT_EQ(LayoutActionsOfProgType(5, kLayouts), play);
  // Mode 6 may add one layout to those of mode 5; with it taken out, the same names must remain in
  // the same order.
  QStringList playAdvanced = LayoutActionsOfProgType(6, kLayouts);
  playAdvanced.removeOne("ActLout_SrtVw_Note_dict");
  EXPECT_EQ(playAdvanced, play);
  EXPECT_EQ(LayoutActionsOfProgType(7, kLayouts), kLayouts);
  // The fallback is always among the mode's own layouts.
  for (quint8 mode = 1; mode < 8; ++mode)
    EXPECT_TRUE(LayoutActionsOfProgType(mode, kLayouts).contains(DefaultLayoutOfProgType(mode)));
  EXPECT_EQ(DefaultLayoutOfProgType(3), QLatin1String("ActLout_subtEd_Note_LR"));
  EXPECT_EQ(DefaultLayoutOfProgType(1), QLatin1String("ActLout_Note"));
}

TEST(ProgTypeRules, VisibilityTableSamples) {
  // Each digit is one mode, so "347" means shown in modes 3, 4 and 7 and hidden in 0, 1, 2, 5 and
  // 6.
  struct Row {
    const char *item;
    const char *visibleIn;  // modes 0..7 as digits
  } rows[] = {
      {"actTopBaseSubtEdit", "347"},
      {"ActTopBaseSubtAdj", "56"},
      {"Act_File_addnew_Base", "012347"},
      {"ActLoutO_opt_showFmCaption", "1"},
      {"ActLoutO_NotePnl_base", "0123467"},
      {"Mu_Wform_pos_Base", ""},
      {"Btn_dictation_comp_showEditor", "012347"},
      {"btnMeditation", "67"},
      {"ActRepMdAB1", "7"},
  };
  // Mode 0 is asked for directly here, without the clamp that would turn it into 5.
  for (const Row &row : rows)
    for (quint8 mode = 0; mode < 8; ++mode)
      EXPECT_EQ(ProgTypeItemVisible(QLatin1String(row.item), mode),
                QByteArray(row.visibleIn).contains(char('0' + mode)))
          << row.item << " in mode " << int(mode);
  // An item the table doesn't list stays visible.
  EXPECT_TRUE(ProgTypeItemVisible("ActOptions_notInTheTable", 5));
}

// The menu that takes the undo and redo is one the mode shows.
TEST(ProgTypeRules, EveryModeShowsTheMenuOfItsUndo) {
  for (quint8 mode = 0; mode < 8; ++mode)
    EXPECT_TRUE(ProgTypeItemVisible(UndoMenuOfProgType(mode), mode))
        << UndoMenuOfProgType(mode).toStdString() << " in mode " << int(mode);
}
