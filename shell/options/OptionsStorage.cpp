/*
 * Moves the option values between the registered window and its two files.
 */
#include "shell/options/OptionsStorage.h"

#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TUnicIniFile.h"
#include "shell/options/TFmOptions.h"

#include <QPointer>

namespace {

QPointer<TFmOptions> g_form;

}  // namespace

void SetOptionsForm(TFmOptions *form) { g_form = form; }

void LoadSaveOptions(bool save) {
  if (!g_form) return;
  // Collected for reading too, so an entry the files lack keeps the control's value.
  TOptionValues values = g_form->CollectOptionValues();
  try {
    if (save) {
      WriteOptionFiles(SetsFmOptsIniFile, SetsUniFmOptsIniFile, values);
      return;
    }
    ReadOptionFiles(SetsFmOptsIniFile, SetsUniFmOptsIniFile, values);
  } catch (const EIniFileException &e) {
    QzMessageBox(e.message());
    // A failed read goes on and applies the values as they stand.
    if (save) return;
  }
  g_form->ApplyOptionValues(values);
}
