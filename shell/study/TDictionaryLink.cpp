/*
 * Links the dictionary pane to the main window: its commands, layout requests and media events
 * come in here and go on to a dictionary centre that is made on first need. Showing the pane or an
 * article profile makes the centre; the other pane calls do nothing while it is missing. In the
 * other direction the link answers the centre's questions about options, subtitle, player and
 * screen from the run and window interfaces.
 */
#include "shell/study/TDictionaryLink.h"

#include "dictionary/panes/TFmDict_Wb.h"
#include "dictionary/panes/TFmDict_srtCenter.h"
#include "foundation/ProgType.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyControls.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyLayout.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QToolButton>

TDictionaryLink::TDictionaryLink(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                                 IStudyControls &panel, IStudyFrame &frame)
    : m_run(run), m_layout(layout), m_commands(commands), m_panel(panel), m_frame(frame) {
  // Registering comes last because the registry may ask for Commands() at once, and those rows use
  // the references set above.
  m_run.StudyWindows().Register(*this);
}

TDictionaryLink::~TDictionaryLink() {
  // Leaves the registry first, so no event arrives while the centre closes.
  m_run.StudyWindows().Unregister(*this);
  if (m_centre) m_centre->CloseCentre();
}

TFmDict_srtCenter &TDictionaryLink::EnsureCentre() {
  // The centre gets this link as its host, so it must not outlive it.
  if (!m_centre) m_centre = std::make_unique<TFmDict_srtCenter>(this);
  return *m_centre;
}

void TDictionaryLink::InitDictionaries() { EnsureCentre().InitDictionaries(); }
void TDictionaryLink::ShowDictPane() { EnsureCentre().ShowDictPane(); }

IDockedPane *TDictionaryLink::Pane() { return m_centre ? m_centre->Pane() : nullptr; }

bool TDictionaryLink::PaneShowing() {
  return m_centre && m_centre->Pane() && m_centre->Pane()->isVisible();
}

// Asks the content panel, not the pane itself, unlike PaneShowing.
bool TDictionaryLink::PaneContentShowing() {
  return m_centre && m_centre->Pane() && m_centre->Pane()->ContentPanel()->isVisible();
}

void TDictionaryLink::LookupSentence(const QString &text) {
  // A sentence that arrives while the content is hidden is dropped, not kept for later. The
  // visibility test also proves that m_centre is set.
  if (DictFollowsSubtitle && PaneContentShowing()) m_centre->LookupSentence(text);
}

void TDictionaryLink::UpdateToolbarCaptions() {
  // Pane() is null without a centre, so this one test covers both pointers.
  if (Pane()) m_centre->Pane()->UpdateToolbarCaptions();
}

void TDictionaryLink::ApplyProgType() {
  if (Pane()) m_centre->Pane()->ApplyProgType();
}

void TDictionaryLink::SetStayOnTop(bool on) {
  if (Pane()) m_centre->Pane()->SetStayOnTop(on);
}

void TDictionaryLink::ShowArticleProfile() { EnsureCentre().ShowArticleProfile(); }

void TDictionaryLink::ClosePane() {
  if (Pane()) m_centre->Pane()->close();
  // The centre object stays, so a later show reuses it.
  if (m_centre) m_centre->CloseCentre();
}

QString TDictionaryLink::UserDictPath() {
  return m_run.OptionsWindow() ? m_run.OptionsWindow()->GetUserDictPath() : QString();
}

int TDictionaryLink::NoteFontSize() {
  // 0 means there is no options window, not a real size.
  return m_run.OptionsWindow() ? m_run.OptionsWindow()->NoteSamplePointSize() : 0;
}

bool TDictionaryLink::SubtitleLoaded() { return m_run.MainSubtitleLoaded(); }

QString TDictionaryLink::MainSubtitleFile() {
  const TsrtH_Pool *subtitles = m_run.SubtitleHandles();
  return subtitles ? subtitles->GetMainFileName() : QString();
}

QString TDictionaryLink::SentenceTextAt() {
  QString text;
  if (m_layout.SubtitleBar()) m_layout.SubtitleBar()->GetSentenceTextAt(text);
  return text;
}

bool TDictionaryLink::MediaOpen() {
  return m_run.MediaPlayer() && m_run.MediaPlayer()->Open().FileOpen();
}

bool TDictionaryLink::MainTimerRunning() { return m_frame.TimerMainEnabled(); }

void TDictionaryLink::PauseByUser() {
  if (m_run.MediaPlayer()) m_run.MediaPlayer()->PauseByUser(nullptr);
}

void TDictionaryLink::ShowStatusCaption(const QString &text) { m_frame.ShowStatusCaption(text); }

QString TDictionaryLink::StatusCaption() { return m_frame.Window()->windowTitle(); }

bool TDictionaryLink::NormalScreenMode() {
  // Either state is enough: a checked screen button gives false even when the player is not full
  // screen. With neither button nor player the answer is true.
  const bool maximised = m_panel.ScreenButton() && m_panel.ScreenButton()->isChecked();
  return !maximised && !(m_run.MediaPlayer() && m_run.MediaPlayer()->Screen().FullScreen);
}

bool TDictionaryLink::ShowPaneCaptions() {
  QAction *option = m_commands.Action(QStringLiteral("ActLoutO_opt_showFmCaption"));
  return option && option->isChecked();
}

void TDictionaryLink::SetActiveControl(QWidget *control) {
  if (control) control->setFocus(Qt::MouseFocusReason);
}

void TDictionaryLink::ShowDictionary() {
  if (QAction *show = m_commands.Action(QStringLiteral("ActShowDict"))) show->trigger();
}

QList<TStudyCommand> TDictionaryLink::Commands() {
  return {{"ActShowDict", [this] { Show(false); }, {}, kAdvancedProgTypes},
          {"actdict_profileArticle",
           [this] {
             m_commands.Action(QStringLiteral("ActShowDict"))->trigger();
             // The trigger runs other code first, so the profile opens only if this link is still
             // registered afterwards.
             if (m_run.StudyWindows().Registered(*this)) ShowArticleProfile();
           },
           {},
           ProgTypeMask({7})}};
}

// The pane is made on first use; the layout that asks for it places it itself.
void TDictionaryLink::Show(bool fromLayout) {
  // From the command, a first use runs InitDictionaries, ShowMember, ShowDictPane, SetDictWindow
  // and then RefreshSlotWindows; with fromLayout true, ShowMember drops out.
  TpnlLayOut_H *layout = m_layout.PanelLayout();
  if (!Pane()) {
    InitDictionaries();
    // Skipped when the layout asked, so the request does not go back to its source.
    if (layout && !fromLayout) layout->ShowMember(LayoutMember::Dictionary);
  }
  ShowDictPane();
  if (layout && Pane()) layout->SetDictWindow(Pane());
  // Over a maximised or full-screen window the pane must stay in front.
  if (PaneShowing())
    SetStayOnTop(m_panel.ScreenButton()->isChecked() || m_run.MediaPlayer()->Screen().FullScreen);
  // Runs last, once the layout holds the pane and the stay-on-top state is set.
  if (layout) layout->RefreshSlotWindows();
}

void TDictionaryLink::LayoutAsksFor(LayoutMember member) {
  if (member == LayoutMember::Dictionary) Show(true);
}

// The last lesson's sentence goes before the new one's subtitle loads; the
// pane shows the new lesson's sentence once there is one.
void TDictionaryLink::MediaOpening() {
  // Tests m_centre directly, so opening media never creates the dictionary.
  if (m_centre) m_centre->ForgetSentence();
}

void TDictionaryLink::MediaClosed() {
  if (m_centre) m_centre->ForgetSentence();
}

// The pane follows the new subtitle, docked or in its own window.
void TDictionaryLink::MediaPlaced() {
  // A hidden pane stays hidden, and without a main subtitle nothing is refreshed.
  if (PaneContentShowing() && m_run.MainSubtitleLoaded()) ShowDictPane();
}
