/*
 * Builds the subtitle editor's hot-key table. Rows with an action name are resolved through
 * OwnAction, which answers null until the window exists, while the three MakeStep rows call
 * straight back into this object.
 */
#include "shell/study/ISubtitleEditorServices.h"

// The editor's keys: its row steps, its grid and text commands, and the
// steps of its own controls.
QList<TStudyHotkey> ISubtitleEditorServices::Hotkeys() {
  using H = TStudyHotkey;
  // A function and not a stored bool, because the window is made on its first show, which can come
  // after the table is built. It captures this, so the rows must not outlive the object.
  const auto exists = [this] { return Exists(); };
  // Ids 912 and 914 deliver the same action. 915 and 916 are plain panel rows, so the SRT or LRC
  // condition of their row-step neighbours does not apply to them.
  return {
      {911, H::PanelRowAction, "ActRowPre_PlayPre"},
      {912, H::PanelRowAction, "ActRowNext_PlayCont"},
      {913, H::PanelRowAction, "ActRowPlay"},
      {914, H::PanelRowAction, "ActRowNext_PlayCont"},
      {915, H::PanelAction, "ActRow_toCurPlay"},
      {916, H::PanelAction, "actRecMergeNextRow"},
      {920, H::PanelRowAction, "actRowPre"},
      {921, H::PanelRowAction, "actRowNext"},
      {922, H::PanelAction, "ActScriptToMoSub"},
      {923, H::PanelAction, "ActScriptToMoSub_andPlayCont"},
      {925, H::PanelAction, "ActTimeB_Inc"},
      {926, H::PanelAction, "ActTimeB_Dec"},
      {927, H::PanelAction, "ActTimeE_Dec"},
      {928, H::PanelAction, "ActTimeE_Inc"},
      {943, H::PanelAction, "ActRecAdd"},
      {944, H::PanelAction, "ActRecDelete"},
      {945, H::PanelAction, "ActRecInsert"},
      {946, H::PanelAction, "ActRecMerge"},
      {947, H::PanelAction, "ActApply"},
      {948, H::PanelAction, "ActSyncScroll"},
      {951, H::PanelAction, "ActEdit_MultiRowAdjShow"},
      {961, H::PanelAction, "ActView_showPnlScript"},
      {962, H::PanelAction, "ActMoSubT_wordwrap"},
      {963, H::PanelAction, "ActRhScript_wordwrap"},
      {971, H::PanelAction, "ActSearchNext"},
      {975, H::PanelAction, "actShowLimit_focus"},
      {976, H::PanelAction, "Act_Compare_showresult"},
      H::MakeStep(
          931, [this] { ClickAutoPauseButton(); }, exists),
      H::MakeStep(
          952, [this] { StartRowAdjRepeat(); }, exists),
      H::MakeStep(
          953, [this] { ToggleMultiRowMinus(); }, exists),
  };
}
