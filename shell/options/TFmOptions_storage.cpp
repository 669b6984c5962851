// Between the options window's controls and the stored option values.
#include "shell/options/TFmOptions.h"

#include "aatext/TAATextW.h"
#include "aatext/TSnvAATntLabel.h"
#include "foundation/UiLanguage.h"
#include "shell/options/EffectNumbers.h"
#include "shell/options/TColorBox.h"
#include "shell/options/TFontSampleLabel.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <cmath>

namespace {

// The default save name as the settings files hold it, whatever the UI language.
const QString kStoredDefaultSaveName = QStringLiteral("my name");

// Clearing first makes this a replacement; otherwise each new call of ApplyOptionValues would
// append its rows after the earlier ones.
void setItems(QListWidget *list, const QStringList &items) {
  list->clear();
  list->addItems(items);
}

}  // namespace

// Asked for again on each call instead of being kept, so ShownSaveName and StoredSaveName compare
// with the text UiText gives at that moment.
QString TFmOptions::DefaultSaveNameText() {
  return UiText("TFmOptions", "Text_MyName", kStoredDefaultSaveName);
}

// The match is exact and case-sensitive: a stored "my name" is shown as the UI text, while "My
// Name" is taken for a name of the user's own and shown unchanged.
QString TFmOptions::ShownSaveName(const QString &stored) {
  return stored == kStoredDefaultSaveName ? DefaultSaveNameText() : stored;
}

// The inverse of ShownSaveName. A user who types exactly the default UI text gets the default
// stored as well.
QString TFmOptions::StoredSaveName(const QString &shown) {
  return shown == DefaultSaveNameText() ? kStoredDefaultSaveName : shown;
}

// Builds a fresh record from the controls and changes none of them. ApplyOptionValues is its
// mirror: a setting added to one needs its line in the other, or it is lost on the way through the
// window.
TOptionValues TFmOptions::CollectOptionValues() const {
  TOptionValues v;
  v.VideoExt = CheckListOf(lbVideoExt);
  v.AudioExt = CheckListOf(lbAudioExt);
  v.SrtEng = ItemTexts(lbSrtEng);
  v.SrtChi = ItemTexts(lbSrtChi);
  // The unsigned colour is kept as a signed 32-bit number with the same bits: 0xFF000008 becomes
  // -16777208, and the cast in ApplyOptionValues turns it back.
  for (size_t i = 0; i < clcbSkip.size(); ++i) v.SkipColors[i] = qint32(clcbSkip[i]->Selected());

  // Misc holds doubles whatever the control, so a check box becomes 1 or 0. The index also fixes
  // the position in the saved text, since that text is written in index order.
  v.Misc[kMiscPrevJumpGap] = spinPrevJumpGap->value();
  v.Misc[kMiscPrevNextT] = spinPrevNextT_main->value();
  v.Misc[kMiscAfterPauseRewind] = spin_AfterPause_play_rewndSeconds->value();
  v.Misc[kMiscShowTimeProlong] = spinShowTime_Prolong->value();
  v.Misc[kMiscClipBufferOn] = cbox_Mp_clipSet_BufferTime->isChecked();
  v.Misc[kMiscClipBufferTime] = spin_Mp_clipSet_BufferTime->value();
  v.Misc[kMiscDictPathDefault] = cbox_dictpath_useDefault->isChecked();
  v.Misc[kMiscSpaceSecond] = spinSpace_second_Subtitle->value();
  v.Misc[kMiscSpaceTimetag] = spinSpace_timetag_Subtitle->value();
  v.Misc[kMiscIdentNote] = Ckbx_Ident_note->isChecked();
  // Going through qint32 keeps the double within signed 32-bit range. 0xFF000008 taken directly
  // would be 4278190088, too large for the qint32 conversion made when the list is saved.
  v.Misc[kMiscRhNote] = qint32(clBx_rhNote->Selected());
  v.Misc[kMiscRhSrtVwr] = qint32(clBx_rhSrtVwr->Selected());
  v.Misc[kMiscDctaPara] = qint32(clBx_Dcta_Para->Selected());
  v.Misc[kMiscDctaLine] = qint32(clBx_Dcta_Line->Selected());
  // The group box carries the number in its dynamic property "tag"; toInt gives 0 if the property
  // was never set.
  v.Misc[kMiscDecimalPlaces] = GpBx_LrcRtf_DecimalPt1->property("tag").toInt();
  v.Misc[kMiscNoBuiltinDecoders] = ckb_dec_noBuildInFt->isChecked();
  v.Misc[kMiscSpellLive] = cBx_spellLive->isChecked();

  // These four fonts belong to the bar samples and come through BarSampleSpec, not from a
  // TFontSampleLabel like the eight below.
  for (int i : {kFontFsn, kFontNon, kFontEffectNon, kFontEffectFsn}) v.Fonts[i] = BarSampleSpec(i);
  v.Fonts[kFontNote] = LbNoteFontSample->Spec();
  v.Fonts[kFontNoteTag] = LbNoteFontSample_TimeTag->Spec();
  v.Fonts[kFontSrtVwr] = LbSrtVwrFontSample->Spec();
  v.Fonts[kFontSrtVwrTag] = LbSrtVwrFontSample_TimeTag->Spec();
  v.Fonts[kFontDctaLine] = LbDctaFontSample_line->Spec();
  v.Fonts[kFontDctaPara] = LbDctaFontSample_Para->Spec();
  v.Fonts[kFontDctaTagLine] = LbDctaFontSample_TimeTag_line->Spec();
  v.Fonts[kFontDctaTagPara] = LbDctaFontSample_TimeTag_Para->Spec();
  // Index 0 is the "non" effect and 1 the "Fsn" one, the same order as kEffectSections in
  // TOptionValues.cpp.
  v.Effects[0] = NumbersOfEffect(lbEffect_non->Text().FontEffect());
  v.Effects[1] = NumbersOfEffect(lbEffect_Fsn->Text().FontEffect());

  v.DictPath = EdDictPath_UserAssign->text();
  v.NoteDir = edDir_Note->text();
  v.SrtEngEntry = edsrtEng->text();
  v.SrtChiEntry = edsrtChi->text();
  v.MyName = StoredSaveName(EdMyName->text());
  v.ShPath = ItemTexts(LbShPath);
  return v;
}

// Loads a record into the controls, then refreshes what depends on them. Spin boxes clamp to their
// range, so a stored number outside it comes back from CollectOptionValues as the nearest limit.
void TFmOptions::ApplyOptionValues(const TOptionValues &v) {
  SetCheckList(lbVideoExt, v.VideoExt);
  SetCheckList(lbAudioExt, v.AudioExt);
  setItems(lbSrtEng, v.SrtEng);
  setItems(lbSrtChi, v.SrtChi);
  for (size_t i = 0; i < clcbSkip.size(); ++i) clcbSkip[i]->SetSelected(quint32(v.SkipColors[i]));

  spinPrevJumpGap->setValue(v.Misc[kMiscPrevJumpGap]);
  spinPrevNextT_main->setValue(v.Misc[kMiscPrevNextT]);
  spin_AfterPause_play_rewndSeconds->setValue(v.Misc[kMiscAfterPauseRewind]);
  spinShowTime_Prolong->setValue(v.Misc[kMiscShowTimeProlong]);
  cbox_Mp_clipSet_BufferTime->setChecked(v.Misc[kMiscClipBufferOn] != 0);
  spin_Mp_clipSet_BufferTime->setValue(v.Misc[kMiscClipBufferTime]);
  cbox_dictpath_useDefault->setChecked(v.Misc[kMiscDictPathDefault] != 0);
  // Rounds to the nearest whole number, where a plain cast would cut the fraction off: 2.7 gives
  // 3, not 2.
  spinSpace_second_Subtitle->setValue(int(std::lround(v.Misc[kMiscSpaceSecond])));
  spinSpace_timetag_Subtitle->setValue(int(std::lround(v.Misc[kMiscSpaceTimetag])));
  Ckbx_Ident_note->setChecked(v.Misc[kMiscIdentNote] != 0);
  // The double goes to qint32 first because converting a negative double straight to an unsigned
  // type is undefined; the second cast then only reinterprets the value modulo 2^32.
  clBx_rhNote->SetSelected(quint32(qint32(v.Misc[kMiscRhNote])));
  clBx_rhSrtVwr->SetSelected(quint32(qint32(v.Misc[kMiscRhSrtVwr])));
  clBx_Dcta_Para->SetSelected(quint32(qint32(v.Misc[kMiscDctaPara])));
  clBx_Dcta_Line->SetSelected(quint32(qint32(v.Misc[kMiscDctaLine])));
  GpBx_LrcRtf_DecimalPt1->setProperty("tag", int(v.Misc[kMiscDecimalPlaces]));
  ckb_dec_noBuildInFt->setChecked(v.Misc[kMiscNoBuiltinDecoders] != 0);
  cBx_spellLive->setChecked(v.Misc[kMiscSpellLive] != 0);

  LbNoteFontSample->SetSpec(v.Fonts[kFontNote]);
  LbNoteFontSample_TimeTag->SetSpec(v.Fonts[kFontNoteTag]);
  LbSrtVwrFontSample->SetSpec(v.Fonts[kFontSrtVwr]);
  LbSrtVwrFontSample_TimeTag->SetSpec(v.Fonts[kFontSrtVwrTag]);
  LbDctaFontSample_line->SetSpec(v.Fonts[kFontDctaLine]);
  LbDctaFontSample_Para->SetSpec(v.Fonts[kFontDctaPara]);
  LbDctaFontSample_TimeTag_line->SetSpec(v.Fonts[kFontDctaTagLine]);
  LbDctaFontSample_TimeTag_Para->SetSpec(v.Fonts[kFontDctaTagPara]);
  {
    // The effect samples draw once, after both effects and fonts are in.
    TAAUpdateLock lockNon(*lbEffect_non);
    TAAUpdateLock lockFsn(*lbEffect_Fsn);
    for (int i : {kFontFsn, kFontNon, kFontEffectNon, kFontEffectFsn})
      SetBarSampleFont(i, v.Fonts[i]);
    // The numbers are written into the sample's own effect object, which is why this stands inside
    // the scope of the locks.
    ApplyEffectNumbers(v.Effects[0], lbEffect_non->Text().FontEffect());
    ApplyEffectNumbers(v.Effects[1], lbEffect_Fsn->Text().FontEffect());
  }
  // Both locks ended with the block above, so the samples are told of the change when nothing
  // holds them back any more.
  lbEffect_non->Changed();
  lbEffect_Fsn->Changed();

  EdDictPath_UserAssign->setText(v.DictPath);
  edDir_Note->setText(v.NoteDir);
  edsrtEng->setText(v.SrtEngEntry);
  edsrtChi->setText(v.SrtChiEntry);
  EdMyName->setText(ShownSaveName(v.MyName));
  setItems(LbShPath, v.ShPath);

  // These run last so that whatever they read from the controls or the record's lists is already
  // the new value.
  SyncSuffixLists();
  RebuildExtensionLists();
  ShowSkipColours();
  ShowSampleBackgrounds();
  ApplyDecimalPlaces();
  // setChecked does not emit clicked, so the click handler is called by hand to follow the newly
  // loaded state.
  cbox_dictpath_useDefaultClick();
}
