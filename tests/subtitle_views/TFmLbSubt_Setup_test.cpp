/*
 * Opens the subtitle text setup dialog on a prepared text and checks that its controls, its plain
 * label preview and its smoothed preview agree. SetSource fills the controls from the text's
 * effect, and the controls then write to both previews. The colour and effect choosers are
 * replaced through hooks, so no second dialog appears. The dialog is shown only in the last test;
 * the others ask for visibility relative to it.
 */
#include "subtitle_views/TFmLbSubt_Setup.h"

#include "aatext/TAATextW.h"
#include "aatext/TSnvAATntLabel.h"
#include "subtitle_views/TColorButton.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A subtitle text whose effect has the outline skin on and the shadow off.
struct Source {
  TAATextW text;
  Source() {
    QFont font("DejaVu Sans");
    font.setPixelSize(22);
    text.SetTextFont({font, 0x00FFFF});
    TAAEffect &fx = text.Text().FontEffect();
    fx.OutSkin().SetEnabled(true);
    fx.OutSkin().SetDepth(3);
    fx.OutSkin().SetColor(0x112233);
    // The offset is set while the shadow stays off, so the tests can see that a disabled shadow
    // still keeps its values.
    fx.Shadow().SetOffsetX(4);
    fx.SetAlpha(90);
  }
};

}  // namespace

TEST(TFmLbSubt_Setup, OpensOnTheChosenKindOfText) {
  struct Row {
    const char *name;
    quint16 value;
    bool useAA;
    int source;
  };
  // The value holds two choices: the high byte says whether smoothing is used and the low byte
  // which text is edited. 0x0101 gives smoothing on and source 1, 0x0000 gives neither.
  for (const Row row : {Row{"plain label, normal", 0x0000, false, 0},
                        Row{"smoothed, full screen", 0x0101, true, 1}}) {
    SCOPED_TRACE(row.name);
    Source source;
    TFmLbSubt_Setup dialog;
    dialog.SetSource(row.value, source.text);
    EXPECT_EQ(dialog.UseAA(), row.useAA);
    EXPECT_EQ(dialog.Source(), row.source);
    EXPECT_EQ(dialog.rdoUseAA->isChecked(), row.useAA);
    EXPECT_EQ(dialog.RdoUseAANo->isChecked(), !row.useAA);
    // isVisibleTo answers as if the dialog were shown; isVisible would be false for every control
    // here. Exactly one of the two previews may be visible.
    EXPECT_EQ(dialog.LabelPreview().isVisibleTo(&dialog), !row.useAA);
    EXPECT_EQ(dialog.MyAA->isVisibleTo(&dialog), row.useAA);
    EXPECT_EQ(dialog.btnAAEffect->isVisibleTo(&dialog), row.useAA);
    // The controls show the source's outline skin and shadow.
    EXPECT_TRUE(dialog.cbxOutSkin->isChecked());
    EXPECT_EQ(dialog.spinOutSkin->value(), 3);
    EXPECT_EQ(dialog.btnclOutSkin->Color(), 0x112233u);
    EXPECT_TRUE(dialog.pnlOutSkin->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.cbxShadow->isChecked());
    EXPECT_FALSE(dialog.pnlShadow->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.spinShadow->isEnabled());
    // The spin box shows the stored offset of 4 although it is disabled, so switching the shadow
    // on brings back the old value.
    EXPECT_EQ(dialog.spinShadow->value(), 4);
    EXPECT_EQ(dialog.LabelPreview().Alpha(), 90);
  }
}

TEST(TFmLbSubt_Setup, ControlsReachBothPreviews) {
  Source source;
  TFmLbSubt_Setup dialog;
  dialog.SetSource(0x0100, source.text);
  // Stands in for the colour chooser: it sets a colour and returns true for "accepted".
  dialog.Hooks.ChooseColor = [](QWidget *, TColor &color) {
    color = 0x0000FF;
    return true;
  };
  // The shadow is switched on first, because its panel is hidden and its controls are disabled
  // until then.
  dialog.cbxShadow->click();
  EXPECT_TRUE(dialog.pnlShadow->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.slidShadow->isEnabled());
  dialog.spinShadow->setValue(6);
  dialog.slidShadow->setValue(40);
  dialog.BtnclShadow->click();
  dialog.spinOutSkin->setValue(5);

  const TAAShadow &labelShadow = dialog.LabelPreview().Shadow();
  EXPECT_TRUE(labelShadow.Enabled());
  EXPECT_EQ(labelShadow.OffsetX(), 6);
  // One spin box sets both directions, so 6 must arrive as the vertical offset as well as the
  // horizontal one.
  EXPECT_EQ(labelShadow.OffsetY(), 6);
  EXPECT_EQ(labelShadow.Alpha(), 40);
  EXPECT_EQ(labelShadow.Color(), 0x0000FFu);
  const TAAEffect &fx = dialog.MyAA->Text().FontEffect();
  EXPECT_TRUE(fx.Shadow().Enabled());
  EXPECT_EQ(fx.Shadow().OffsetY(), 6);
  EXPECT_EQ(fx.Shadow().Color(), 0x0000FFu);
  EXPECT_EQ(fx.OutSkin().Depth(), 5);
  // The opacity of 90 comes from the source and must survive changes to shadow and outline.
  EXPECT_EQ(fx.Alpha(), 90);

  // Choosing the plain label swaps the previews at once and hides the button for advanced effects,
  // which only the smoothed text has.
  dialog.RdoUseAANo->setChecked(true);
  EXPECT_FALSE(dialog.UseAA());
  EXPECT_TRUE(dialog.LabelPreview().isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.btnAAEffect->isVisibleTo(&dialog));
}

TEST(TFmLbSubt_Setup, AdvancedEffectsComeBackIntoTheShadowControls) {
  Source source;
  TFmLbSubt_Setup dialog;
  dialog.SetSource(0x0100, source.text);
  // Changes the effect in place, as the advanced dialog would. The blur has no control checked
  // here and is looked up in the preview, while the shadow values must return to the check box,
  // spin box and slider.
  dialog.Hooks.EditEffect = [](QWidget *, const TAATextFont &, TAAEffect &effect) {
    effect.SetBlur(33);
    effect.Shadow().SetEnabled(true);
    effect.Shadow().SetOffsetX(9);
    effect.Shadow().SetAlpha(25);
    return true;
  };
  dialog.btnAAEffect->click();
  EXPECT_EQ(dialog.MyAA->Text().FontEffect().Blur(), 33);
  EXPECT_TRUE(dialog.cbxShadow->isChecked());
  EXPECT_EQ(dialog.spinShadow->value(), 9);
  EXPECT_EQ(dialog.slidShadow->value(), 25);
  EXPECT_TRUE(dialog.pnlShadow->isVisibleTo(&dialog));
}

TEST(TFmLbSubt_Setup, ClosesWithOkOrCancel) {
  struct Row {
    const char *button;
    int result;
  };
  for (const Row row : {Row{"btnOk", 1}, Row{"btn_Cancel", 2}}) {
    SCOPED_TRACE(row.button);
    TFmLbSubt_Setup dialog;
    // The click is queued because exec blocks. Cancel must give 2, not the 0 of QDialog's own
    // rejection, so callers can't test the result for being non-zero.
    QTimer::singleShot(0, &dialog, [&] { dialog.findChild<QPushButton *>(row.button)->click(); });
    EXPECT_EQ(dialog.exec(), row.result);
  }
}
