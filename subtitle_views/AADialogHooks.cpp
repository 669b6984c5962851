/*
 * Fills the hooks with real modal dialogs. Each one writes to its in-out argument only after the
 * user accepts, so a cancel leaves the caller's value as it was.
 */
#include "subtitle_views/AADialogHooks.h"

#include "subtitle_views/TFmAAEffect.h"

#include "foundation/UiLanguage.h"

#include <QColorDialog>
#include <QFontDialog>

AADialogHooks AADialogHooks::Standard() {
  AADialogHooks hooks;
  hooks.ChooseColor = [](QWidget *parent, TColor &color) {
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(ColorToQRgb(color)), parent);
    // QColorDialog reports a cancel as an invalid colour.
    if (!chosen.isValid()) return false;
    color = RGBToColor(chosen.rgb());
    return true;
  };
  hooks.ChooseFont = [](QWidget *parent, TAATextFont &font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font.Font, parent);
    // The dialog offers no colour, so font.Color keeps its value.
    if (ok) font.Font = chosen;
    return ok;
  };
  hooks.EditEffect = [](QWidget *parent, const TAATextFont &font, TAAEffect &effect) {
    TFmAAEffect dialog(parent);
    ApplyLangToForm(&dialog);
    dialog.SetEffect(font, effect);
    if (dialog.exec() != QDialog::Accepted) return false;
    effect.Assign(dialog.Effect());
    return true;
  };
  return hooks;
}
