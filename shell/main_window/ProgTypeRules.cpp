/*
 * Answers what each interface mode offers, from fixed tables and switches without stored state. A
 * mode number serves as an index into the command-line names and as a bit position in the item
 * masks, so the order of modes 0 to 7 is fixed across the whole code. Layouts are filtered by
 * LayoutActionsOfProgType, and DefaultLayoutOfProgType names one that passes that filter in the
 * same mode. Values above 7 are handled separately in each function.
 */
#include "shell/main_window/ProgTypeRules.h"

#include "foundation/ProgType.h"

#include <QHash>

namespace {

// One item and the modes that show it: bit m of `modes` stands for mode m.
struct TProgTypeItemRow {
  const char *item;
  quint16 modes;
};

// An item missing here is visible in every mode, while a mask of 0 hides it in all of them. Names
// should stay unique, since the lookup stops at the first match.
const TProgTypeItemRow kProgTypeItemRows[] = {
    {"actTopBaseSubtEdit", ProgTypeMask({3, 4, 7})},
    {"ActTopBaseDictation", ProgTypeMask({0, 1, 2, 7})},
    {"ActTopBaseSubtAdj", ProgTypeMask({5, 6})},
    {"Act_File_addnew_Base", ProgTypeMask({0, 1, 2, 3, 4, 7})},
    {"Act_File_addnew_White_LrcRtf", ProgTypeMask({0, 1, 2, 7})},
    {"Act_File_addnew_White_Lrc", ProgTypeMask({3, 4, 7})},
    {"Act_File_addnew_White_Srt", ProgTypeMask({3, 4, 7})},
    {"act_File_showOptions_prj", ProgTypeMask({7})},
    {"Mu_act_File_subt_Prj_Mark", ProgTypeMask({7})},
    {"ActLoutO_opt_base", ProgTypeMask({1, 2, 4, 6, 7})},
    {"ActLoutO_opt_showFmCaption", ProgTypeMask({1})},
    {"ActLoutO_srtBar_Wform_Base", kAdvancedProgTypes},
    {"ActShowWform", kAdvancedProgTypes},
    {"MuActLoutO_opt_base_Mark", kAdvancedProgTypes},
    {"ActShowWform_auto", kAdvancedProgTypes},
    {"ActHotKey_userDefine", kAdvancedProgTypes},
    {"ActLoutO_NotePnl_base", quint16(kAllProgTypes & ~ProgTypeMask({5}))},
    {"Mu_Wform_pos_Base", 0},
    {"Mu_Wform_adv_Base", ProgTypeMask({7})},
    {"Act_dictation_gotoPlay_base", ProgTypeMask({2, 7})},
    {"mu_Act_dictation_decimal_united_base", ProgTypeMask({2, 7})},
    {"btnMeditation", ProgTypeMask({6, 7})},
    {"Btn_dictation_comp_showEditor", quint16(kAllProgTypes & ~ProgTypeMask({5, 6}))},
    // The A-B repeat modes (the repeat menu keeps the others in every mode).
    {"ActRepMdAB1", ProgTypeMask({7})},
    {"ActRepMdAB2", ProgTypeMask({7})},
};

// The position is the mode number, so "ptSubE" at index 3 gives mode 3; reordering would change
// what the command line selects.
const char *const kProgTypeLiterals[] = {"ptDctaVB",  "ptDcta", "ptDctaAdv", "ptSubE",
                                         "ptSubEAdv", "ptPlay", "ptPlayAdv", "ptFull"};

// Not offered in the player modes (6 takes back the viewer, notes and dictionary).
const QStringList &LayoutsHiddenInPlayModes() {
  static const QStringList hidden = {"ActLout_subtEd_Note_LR",         "ActLout_subtEd_Note_UB",
                                     "ActLout_subtEd_Note_Cross",      "ActLout_subtEd_Note_dict",
                                     "ActLout_subtEd_Note_dict_Cross", "ActLout_subtEd_dict_LR",
                                     "ActLout_SrtVw_Note_UB",          "ActLout_SrtVw_Note_dict"};
  return hidden;
}

}  // namespace

quint8 ProgTypeFromCmdLine(const QString &value) {
  for (quint8 mode = 0; mode < 8; ++mode)
    if (value.compare(QLatin1String(kProgTypeLiterals[mode]), Qt::CaseInsensitive) == 0)
      return mode;
  return kProgTypeDefault;
}

// The never-chosen value 8 also ends up as 5 here.
quint8 ClampProgType(quint8 mode) { return mode == 0 || mode > 7 ? kProgTypeDefault : mode; }

// The range test comes first, so that values from 8 up give false instead of reading a bit that
// belongs to no mode.
bool IsAdvancedProgType(quint8 mode) { return mode < 8 && (kAdvancedProgTypes >> mode) & 1; }

QStringList LayoutActionsOfProgType(quint8 mode, const QStringList &allLayoutActions) {
  QStringList offered;
  for (const QString &name : allLayoutActions) {
    bool on = false;
    switch (mode) {
      case 0:
      case 1:
      case 2:
        on = name == QLatin1String("ActLout_Note");
        break;
      case 3:
      case 4:
        on = name == QLatin1String("ActLout_Note") || name == QLatin1String("ActLout_subtEd") ||
             name == QLatin1String("ActLout_subtEd_Note_LR");
        break;
      case 5:
        // Modes 5 and 6 work by exclusion, so a layout newly added to the caller's list appears in
        // them unless it is also listed as hidden. Modes 0 to 4 name their layouts and would leave
        // it out.
        on = !LayoutsHiddenInPlayModes().contains(name);
        break;
      case 6:
        on = !LayoutsHiddenInPlayModes().contains(name) ||
             name == QLatin1String("ActLout_SrtVw_Note_dict");
        break;
      // Mode 7 offers everything, and so does a value above 7.
      default:
        on = true;
    }
    if (on) offered.append(name);
  }
  return offered;
}

// The result has to be a layout that LayoutActionsOfProgType lets through. Going from mode 3 to 5,
// for instance, "ActLout_subtEd_Note_LR" is no longer offered, and the fallback is "ActLout_Note".
QString DefaultLayoutOfProgType(quint8 mode) {
  return mode == 3 || mode == 4 ? QStringLiteral("ActLout_subtEd_Note_LR")
                                : QStringLiteral("ActLout_Note");
}

QStringList LayoutMenuItemsOfProgType(quint8 mode) {
  if (mode == 5) return {"ActLout_Note", "ActLout_SrtVw", "ActLout_Dict_Note"};
  // Mode 6 adds one item to those of mode 5. Every name in both lists also passes the layout
  // filter for its mode.
  if (mode == 6)
    return {"ActLout_Note", "ActLout_SrtVw", "ActLout_SrtVw_Note_LR", "ActLout_Dict_Note"};
  return {};
}

QString UndoMenuOfProgType(quint8 mode) {
  if (mode <= 2) return QStringLiteral("ActTopBaseDictation");
  if (mode == 5 || mode == 6) return QStringLiteral("ActTopBaseSubtAdj");
  return QStringLiteral("actTopBaseSubtEdit");
}

QStringList ProgTypeItems() {
  QStringList items;
  for (const TProgTypeItemRow &row : kProgTypeItemRows) items.append(QLatin1String(row.item));
  return items;
}

// With bits 5 and 6 set the mask is 96; shifted right by 5 it is 3, whose lowest bit makes the
// item visible in mode 5. A listed item is hidden for modes above 7, an unlisted one is still
// shown.
bool ProgTypeItemVisible(const QString &item, quint8 mode) {
  for (const TProgTypeItemRow &row : kProgTypeItemRows)
    if (item == QLatin1String(row.item)) return mode < 8 && (row.modes >> mode) & 1;
  return true;
}
