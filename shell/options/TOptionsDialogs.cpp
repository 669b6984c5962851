/*
 * Supplies the real modal dialogs behind the replaceable choices. A chooser writes to its in-out
 * argument only after the learner accepts, so a cancelled choice leaves the caller's font or
 * colour as it was.
 */
#include "shell/options/TOptionsDialogs.h"

#include "aatext/AAColor.h"
#include "shell/options/TFontColorDialog.h"
#include "shell/options/UiFonts.h"

#include <QColorDialog>

TOptionsDialogs TOptionsDialogs::Standard() {
  TOptionsDialogs dialogs;
  dialogs.ChooseFont = [](QWidget *parent, TFontSpec &font) {
    TFontColorDialog dialog(parent);
    dialog.SetSpec(font);
    if (dialog.exec() != QDialog::Accepted) return false;
    font = dialog.Spec();
    return true;
  };
  dialogs.ChooseColor = [](QWidget *parent, quint32 &color) {
    const QColor chosen = QColorDialog::getColor(ColorOfOption(color), parent);
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!chosen.isValid()) return false;
    color = RGBToColor(chosen.rgb());
    return true;
  };
  dialogs.RunModal = [](QDialog &dialog) { return dialog.exec(); };
  return dialogs;
}
