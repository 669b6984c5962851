/*
 * Runs two modal dialogs from the stack, each put into the UI language before it is filled, and
 * hands back what its getters hold once exec returns.
 */
#include "shell/subtitle_manager/TSubtDialogs.h"

#include "foundation/UiLanguage.h"
#include "shell/dialogs/TFmSvSubt_new.h"
#include "shell/subtitle_manager/TSubIOMgr.h"
#include "subtitles/TFmMFPrj_subT.h"

TSubtFileSet TSubtDialogs::ShowSubtConfig(const TSubtFileSet *preselection) {
  TFmMFPrj_subT dialog;
  ApplyLangToForm(&dialog);
  dialog.LoadSubtitleList();
  if (preselection) dialog.SetSelection(preselection->main, preselection->aux1, preselection->aux2);
  // The exec result is not looked at, so after a cancel the getters still decide what is returned.
  dialog.exec();
  return {dialog.GetMainSubT(), dialog.GetAux1(), dialog.GetAux2()};
}

QString TSubtDialogs::NewBlankSubt(quint32 mode) {
  TFmSvSubt_new dialog(&TSubIOMgr::SaveTimesAs);
  ApplyLangToForm(&dialog);
  dialog.Prepare(mode);
  dialog.exec();
  return dialog.ResultFileName();
}
