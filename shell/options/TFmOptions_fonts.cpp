// The options window's fonts and colours: the subtitle bar's samples, the
// note, dictation and viewer samples, background colours and indents.
#include "shell/options/TFmOptions.h"

#include "aatext/TAATextW.h"
#include "aatext/TSnvAATntLabel.h"
#include "foundation/UiLanguage.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/options/IOptionsHost.h"
#include "shell/options/IOptionsNoteWindow.h"
#include "shell/options/IOptionsViewerWindow.h"
#include "shell/options/TColorBox.h"
#include "shell/options/TFontSampleLabel.h"
#include "shell/options/UiFonts.h"
#include "subtitle_views/TFmLbSubt_Setup.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QSpinBox>

namespace {

// System colours as the settings keep them (top bit and the colour's index).
constexpr quint32 kClCaptionText = 0x80000009;
// The windowed bar sits in the main window's teal grip panel; its samples
// show the bar's own colours, so the font window previews what it will show.
constexpr quint32 kClWindowedBarBack = 0x808000;  // teal
constexpr quint32 kClWindowedBarText = 0xFFFFFF;  // white
// Colours are kept as 0xBBGGRR, so red is the low byte here and the aqua below is full blue plus
// full green.
constexpr quint32 kClRed = 0x0000FF;
constexpr quint32 kClShadowAqua = 0xFFFF00;
// The value of MainScreenState that selects the full-screen samples; every other value counts as
// windowed.
constexpr int kFullScreen = 3;

}  // namespace

TSnvAATntLabel *TFmOptions::SampleLabel(bool fullScreen) const {
  return fullScreen ? Lbfont_Fsn : Lbfont_non;
}

// The reference leads into the sample itself, so a caller that needs the effect as it stands now
// has to copy it.
const TAAEffect &TFmOptions::SampleEffect(bool fullScreen) const {
  return (fullScreen ? lbEffect_Fsn : lbEffect_non)->Text().FontEffect();
}

// Each screen has a smoothed and a plain sample, and exactly one of the two is visible. The choice
// is read from the host, so a new mode must be stored there before this call.
void TFmOptions::ApplyAAVisibility() {
  const bool aa = Host().UseAAText();
  for (TAATextW *effect : {lbEffect_non, lbEffect_Fsn}) effect->setVisible(aa);
  for (TSnvAATntLabel *plain : {Lbfont_non, Lbfont_Fsn}) plain->setVisible(!aa);
}

// Builds one reference text, copies its look to the four bar samples, then changes the windowed
// pair to its own colours. The stored fonts in m_barFonts are reset to match. The subtitle bar
// itself is not touched: a caller that wants it to follow calls ApplySubtitleSamplesToBar
// afterwards.
void TFmOptions::ResetSubtitleFonts() {
  TAATextW reference;
  QFont face(DefaultUiFontName());
  face.setPointSize(24);
  reference.SetTextFont({face, kClCaptionText});
  // This is a reference into the reference text, so the settings below also reach the plain labels
  // through AssignFromAAText.
  TAAEffect &effect = reference.Text().FontEffect();
  effect.Gradual().SetEndColor(kClRed);
  effect.Gradual().SetStyle(gsTopToBottom);
  effect.Shadow().SetColor(kClShadowAqua);
  effect.OutSkin().SetEnabled(true);
  effect.OutSkin().SetColor(0);
  effect.OutSkin().SetDepth(2);
  effect.OutSkin().SetAlpha(100);

  for (TAATextW *sample : {lbEffect_non, lbEffect_Fsn}) {
    TAAUpdateLock lock(*sample);
    sample->SetTextFont(reference.TextFont());
    sample->Text().SetFontEffect(effect);
    sample->Text().SetTransparent(true);
    sample->Text().SetAlignment(Qt::AlignCenter);
    sample->Text().SetQuality(aqHigh);
  }
  for (TSnvAATntLabel *sample : {Lbfont_non, Lbfont_Fsn}) {
    sample->AssignFromAAText(reference);
    sample->SetTransparent(true);
    sample->setAlignment(Qt::AlignCenter);
  }
  {
    // The windowed sample differs from the common look: no outline skin, a teal ground and white
    // text. This has to come after the loops above, which would otherwise put the common skin and
    // text colour back.
    TAAUpdateLock lock(*lbEffect_non);
    lbEffect_non->Text().FontEffect().OutSkin().SetEnabled(false);
    lbEffect_non->SetColor(kClWindowedBarBack);
    // Passes the sample's own font back in, so only the text colour changes.
    lbEffect_non->SetTextFont({lbEffect_non->font(), kClWindowedBarText});
  }
  Lbfont_non->OutSkin().SetEnabled(false);
  Lbfont_non->SetColor(kClWindowedBarBack);
  Lbfont_non->SetFontColor(kClWindowedBarText);
  // Called once the update locks above have gone out of scope and the windowed colours are in
  // place.
  for (TAATextW *sample : {lbEffect_non, lbEffect_Fsn}) sample->Changed();

  TFontSpec bar;
  bar.name = face.family();
  bar.size = 24;
  bar.color = kClCaptionText;
  // All entries get the common font first, then the two windowed ones get white, so the stored
  // colours agree with what the controls were just given.
  m_barFonts.fill(bar);
  m_barFonts[kFontNon].color = m_barFonts[kFontEffectNon].color = kClWindowedBarText;
  ApplyAAVisibility();

  for (TFontSampleLabel *sample :
       {LbNoteFontSample, LbNoteFontSample_TimeTag, LbDctaFontSample_line, LbDctaFontSample_Para,
        LbDctaFontSample_TimeTag_line, LbDctaFontSample_TimeTag_Para, LbSrtVwrFontSample,
        LbSrtVwrFontSample_TimeTag}) {
    // Starting from the sample's present spec keeps its size and colour; only the face and the
    // character set go back to those of the UI language.
    TFontSpec spec = sample->Spec();
    spec.name = DefaultUiFontName();
    spec.charset = UiCharset(CurrentUiLangId());
    sample->SetSpec(spec);
  }
}

// The stored font of a subtitle-bar sample; its control may have been changed
// by the subtitle bar's font-size menu.
TFontSpec TFmOptions::BarSampleSpec(int index) const {
  switch (index) {
    case kFontNon:
    case kFontFsn: {
      const TSnvAATntLabel *label = index == kFontNon ? Lbfont_non : Lbfont_Fsn;
      // The control supplies the current font and colour, and the stored spec is passed along for
      // the details a control cannot hold.
      return SpecOfFont(label->font(), label->FontColor(), m_barFonts[index]);
    }
    default: {
      const TAATextW *text = index == kFontEffectNon ? lbEffect_non : lbEffect_Fsn;
      return SpecOfFont(text->font(), text->FontColor(), m_barFonts[index]);
    }
  }
}

// Counterpart of BarSampleSpec: keeps the whole spec, then gives the control the part it can show.
// The index must be below kFontCount, and one that is not named in the switch falls to the
// full-screen smoothed sample. The bar does not change until ApplySubtitleSamplesToBar runs.
void TFmOptions::SetBarSampleFont(int index, const TFontSpec &spec) {
  m_barFonts[index] = spec;
  switch (index) {
    case kFontNon:
    case kFontFsn: {
      TSnvAATntLabel *label = index == kFontNon ? Lbfont_non : Lbfont_Fsn;
      label->setFont(FontOfSpec(spec));
      label->SetFontColor(spec.color);
      break;
    }
    default:
      (index == kFontEffectNon ? lbEffect_non : lbEffect_Fsn)
          ->SetTextFont({FontOfSpec(spec), spec.color});
  }
}

// The subtitle bar takes the samples of the screen: the smoothed text's font
// and effect from the effect sample, the plain label's style from the plain one.
void TFmOptions::ApplySubtitleSamplesToBar(bool fullScreen) {
  if (m_links.SrtBar) m_links.SrtBar->ApplyLabelStyle(fullScreen);
}

void TFmOptions::btnFontRecoveryClick() {
  ResetSubtitleFonts();
  // Both screens' samples were reset, but the bar takes only those of the screen now showing.
  ApplySubtitleSamplesToBar(MainScreenState == kFullScreen);
}

// Edits the smoothed sample of one screen in a modal dialog, derives the plain sample from the
// result, and updates the bar if that screen is showing.
void TFmOptions::EditSubtitleFont(bool fullScreen) {
  TAATextW *effect = fullScreen ? lbEffect_Fsn : lbEffect_non;
  TSnvAATntLabel *plain = fullScreen ? Lbfont_Fsn : Lbfont_non;
  const bool aaBefore = Host().UseAAText();
  TFmLbSubt_Setup dialog(this);
  ApplyLangToForm(&dialog);
  // The flags combine 0x100 for smoothed text and 1 for full screen, so smoothed text on the full
  // screen gives 0x101.
  dialog.SetSource(quint16((aaBefore ? 0x100 : 0) | (fullScreen ? 1 : 0)), *effect);
  // Without a dialog runner, or with any result but 1, the samples, the stored fonts and the mode
  // all stay as they were.
  if (!Dialogs.RunModal || Dialogs.RunModal(dialog) != 1) return;
  const int index = fullScreen ? kFontEffectFsn : kFontEffectNon;
  m_barFonts[index] = SpecOfFont(dialog.MyAA->font(), dialog.MyAA->FontColor(), m_barFonts[index]);
  {
    TAAUpdateLock lock(*effect);
    effect->SetTextFont(dialog.MyAA->TextFont());
    effect->Text().SetFontEffect(dialog.MyAA->Text().FontEffect());
  }
  effect->Changed();
  // The plain label takes its look from the smoothed sample just edited, so switching the mode
  // keeps the chosen font.
  plain->AssignFromAAText(*effect);
  const int plainIndex = fullScreen ? kFontFsn : kFontNon;
  // Uses the smoothed entry as its base, not the plain one's old entry, so it must follow the
  // update of m_barFonts[index] above.
  m_barFonts[plainIndex] = SpecOfFont(plain->font(), effect->FontColor(), m_barFonts[index]);
  // Must precede ApplyAAVisibility, which asks the host for the mode.
  Host().SetUseAAText(dialog.UseAA());
  ApplyAAVisibility();
  // Editing the windowed font while MainScreenState is 3 compares false with true and stops here:
  // the samples keep the change and the bar goes on showing the full-screen style.
  if (!m_links.SrtBar || fullScreen != (MainScreenState == kFullScreen)) return;
  ApplySubtitleSamplesToBar(fullScreen);
  if (dialog.UseAA() != aaBefore) m_links.SrtBar->SetAAMode(dialog.UseAA());
  // Shown again in the new font, the sentence fits the bar anew.
  m_links.SrtBar->FitLabelWidth();
  m_links.SrtBar->RefreshSentence();
}

void TFmOptions::btnFont_NonClick() { EditSubtitleFont(false); }
void TFmOptions::btnFont_FsnClick() { EditSubtitleFont(true); }

// Note, dictation and viewer fonts.

bool TFmOptions::EditSampleFont(TFontSampleLabel *sample) {
  // The chooser works on a copy, so a cancelled choice leaves the sample alone. The callers pass
  // the font on to other windows only when this returns true.
  TFontSpec spec = sample->Spec();
  if (!Dialogs.ChooseFont || !Dialogs.ChooseFont(this, spec)) return false;
  sample->SetSpec(spec);
  return true;
}

void TFmOptions::btnNoteFontsetClick() {
  if (!EditSampleFont(LbNoteFontSample)) return;
  if (m_links.NoteWindow) m_links.NoteWindow->SetNoteFont(LbNoteFontSample->Spec());
  // The automatic indent is measured from the text and tag fonts, so it has to be worked out again
  // after the sample has its new spec.
  ApplyIndentSettings();
}

void TFmOptions::btnNoteFontset_TimeTagClick() {
  if (!EditSampleFont(LbNoteFontSample_TimeTag)) return;
  if (m_links.NoteWindow) m_links.NoteWindow->SetNoteTagFont(LbNoteFontSample_TimeTag->Spec());
  ApplyIndentSettings();
}

void TFmOptions::btnDctaFontset_lineClick() {
  if (!EditSampleFont(LbDctaFontSample_line)) return;
  IOptionsNoteWindow *note = m_links.NoteWindow;
  // The note window gets the font only while it is in line mode. In paragraph mode the choice
  // stays in the sample, where DictationFont reads it.
  if (note && !note->DictationParagraphMode())
    note->SetDictationFont(LbDctaFontSample_line->Spec());
  ApplyIndentSettings();
}

void TFmOptions::btnDctaFontset_paraClick() {
  if (!EditSampleFont(LbDctaFontSample_Para)) return;
  IOptionsNoteWindow *note = m_links.NoteWindow;
  if (note && note->DictationParagraphMode()) note->SetDictationFont(LbDctaFontSample_Para->Spec());
  ApplyIndentSettings();
}

void TFmOptions::btnDctaFontset_TimeTag_lineClick() {
  if (!EditSampleFont(LbDctaFontSample_TimeTag_line)) return;
  // Unlike the text font, the tag font is handed over in either mode; the flag says which mode it
  // belongs to, false for line and true for paragraph.
  if (m_links.NoteWindow)
    m_links.NoteWindow->SetDictationTagFont(false, LbDctaFontSample_TimeTag_line->Spec());
  ApplyIndentSettings();
}

void TFmOptions::btnDctaFontset_TimeTag_ParaClick() {
  if (!EditSampleFont(LbDctaFontSample_TimeTag_Para)) return;
  if (m_links.NoteWindow)
    m_links.NoteWindow->SetDictationTagFont(true, LbDctaFontSample_TimeTag_Para->Spec());
  ApplyIndentSettings();
}

void TFmOptions::btnSrtVwrFontsetClick() {
  if (!EditSampleFont(LbSrtVwrFontSample)) return;
  // The viewer takes both fonts in one call, so the unchanged tag font goes along with the new
  // text font.
  if (IOptionsViewerWindow *viewer = Host().SubtitleViewer())
    viewer->SetViewerFonts(LbSrtVwrFontSample->Spec(), LbSrtVwrFontSample_TimeTag->Spec());
  ApplyIndentSettings();
}

void TFmOptions::btnSrtVwrFontset_TimeTagClick() {
  if (!EditSampleFont(LbSrtVwrFontSample_TimeTag)) return;
  if (IOptionsViewerWindow *viewer = Host().SubtitleViewer())
    viewer->SetViewerFonts(LbSrtVwrFontSample->Spec(), LbSrtVwrFontSample_TimeTag->Spec());
  ApplyIndentSettings();
}

// Background colours: the note pane follows the note colour, whichever of its
// three boxes changed.
void TFmOptions::clBx_rhNoteChange() {
  ShowSampleBackgrounds();
  if (m_links.NoteWindow) m_links.NoteWindow->SetNoteBackground(clBx_rhNote->Selected());
}

void TFmOptions::clBx_rhSrtVwrChange() {
  ShowSampleBackgrounds();
  if (IOptionsViewerWindow *viewer = Host().SubtitleViewer())
    viewer->SetViewerBackground(clBx_rhSrtVwr->Selected());
}

// Each font sample shows the background of the pane it is for.
void TFmOptions::ShowSampleBackgrounds() {
  // Pairs each colour box with the text and tag samples of its pane. All four panes are refreshed
  // on every call, so the handlers need not say which box changed.
  const std::pair<TColorBox *, std::array<TFontSampleLabel *, 2>> panes[] = {
      {clBx_rhNote, {LbNoteFontSample, LbNoteFontSample_TimeTag}},
      {clBx_Dcta_Line, {LbDctaFontSample_line, LbDctaFontSample_TimeTag_line}},
      {clBx_Dcta_Para, {LbDctaFontSample_Para, LbDctaFontSample_TimeTag_Para}},
      {clBx_rhSrtVwr, {LbSrtVwrFontSample, LbSrtVwrFontSample_TimeTag}}};
  for (const auto &[box, samples] : panes)
    for (TFontSampleLabel *sample : samples) sample->SetBackColor(box->Selected());
}

// Indents.

void TFmOptions::Ckbx_Ident_noteClick() {
  // A checked box means automatic indents, so the two spin boxes and their labels are shown only
  // when it is clear.
  const bool manual = !Ckbx_Ident_note->isChecked();
  for (QWidget *w :
       {static_cast<QWidget *>(spinSpace_second_Subtitle),
        static_cast<QWidget *>(spinSpace_timetag_Subtitle), static_cast<QWidget *>(LbSpace_second),
        static_cast<QWidget *>(LbSpace_timetag)})
    w->setVisible(manual);
  ApplyIndentSettings();
}

void TFmOptions::spinSpace_second_SubtitleChange() { ApplyIndentSettings(); }

// Blanks of the body font that cover "[01:23]" and the spacing in the tag font.
int TFmOptions::IndentForTag(const TFontSpec &body, const TFontSpec &tag, int spacing) const {
  const int tagWidth = QFontMetrics(FontOfSpec(tag))
                           .horizontalAdvance(QStringLiteral("[01:23]") + QString(spacing, u' '));
  // A font that reports no width for a blank would make the division below fail, hence the minimum
  // of 1.
  const int blank = std::max(1, QFontMetrics(FontOfSpec(body)).horizontalAdvance(u' '));
  // Integer division rounds down and the added blank makes up for it. A tag 50 pixels wide with
  // 4-pixel blanks gives 12 + 1 = 13 blanks, or 52 pixels. An exact fit of 48 also gives 13, which
  // leaves one blank to spare.
  return tagWidth / blank + 1;
}

void TFmOptions::ApplyIndentSettings() {
  if (IOptionsNoteWindow *note = m_links.NoteWindow) {
    // The first value is the spacing after the tag, the second the indent in blanks. In automatic
    // mode the spacing of 2 is also given to IndentForTag, and the two must stay equal or the
    // measured width no longer matches the text.
    if (Ckbx_Ident_note->isChecked())
      note->SetNoteIndents(
          2, IndentForTag(LbNoteFontSample->Spec(), LbNoteFontSample_TimeTag->Spec(), 2));
    else
      note->SetNoteIndents(spinSpace_timetag_Subtitle->value(), spinSpace_second_Subtitle->value());
  }
  // The viewer does not depend on the check box: its spacing is fixed at 1 and its indent is
  // always measured from its own samples.
  if (IOptionsViewerWindow *viewer = Host().SubtitleViewer())
    viewer->SetViewerIndents(
        1, IndentForTag(LbSrtVwrFontSample->Spec(), LbSrtVwrFontSample_TimeTag->Spec(), 1));
}

TFontSpec TFmOptions::NoteFont(bool timeTag) const {
  return (timeTag ? LbNoteFontSample_TimeTag : LbNoteFontSample)->Spec();
}

TFontSpec TFmOptions::DictationFont(bool paragraph, bool timeTag) const {
  if (paragraph) return (timeTag ? LbDctaFontSample_TimeTag_Para : LbDctaFontSample_Para)->Spec();
  return (timeTag ? LbDctaFontSample_TimeTag_line : LbDctaFontSample_line)->Spec();
}

TFontSpec TFmOptions::ViewerFont(bool timeTag) const {
  return (timeTag ? LbSrtVwrFontSample_TimeTag : LbSrtVwrFontSample)->Spec();
}

quint32 TFmOptions::NoteBackground() const { return clBx_rhNote->Selected(); }

// Read from the label's font, not from its spec; Qt returns -1 here if that font was sized in
// pixels.
int TFmOptions::NoteSamplePointSize() const { return LbNoteFontSample->font().pointSize(); }
