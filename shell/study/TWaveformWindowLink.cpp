/*
 * Stands between the main window and the waveform view: shell calls go down to the form, its
 * manager and its mark and wave layers, while the view's questions are answered from the player,
 * the media options and the actions. User commands reach the same services through the lambdas
 * built in CommandsOf. When media is placed, its waveform is loaded and the commands are set to
 * match; after that, position changes redraw the view as long as ActShowWform is checked.
 */
#include "shell/study/TWaveformWindowLink.h"

#include "audio_analysis/waveview/TFmWaveFormPic.h"
#include "audio_analysis/waveview/TLayerSrt.h"
#include "audio_analysis/waveview/TLayerWave.h"
#include "audio_analysis/waveview/TWFPManager.h"
#include "foundation/BusyGuard.h"
#include "foundation/LongOperation.h"
#include "foundation/ProgType.h"
#include "platform/panels/TAlignPanel.h"
#include "playback/player/Tmp_base.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyLayout.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/study/WaveformZoom.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAction>
#include <QLayout>
#include <QVBoxLayout>

// The player must exist before this runs: the view takes it by reference, and SubtitlesOpening and
// Zoom use it later without a null check.
TWaveformWindowLink::TWaveformWindowLink(IStudyRun &run, IStudyLayout &layout,
                                         IStudyCommands &commands, const QList<int> &zoneCursors)
    : m_run(run),
      m_layout(layout),
      m_commands(commands),
      m_form(std::make_unique<TFmWaveFormPic>(*run.MediaPlayer(), *this)) {
  m_form->Manager().Marks().SetZoneCursors(zoneCursors);
  // The view docks into the waveform panel from the start.
  AttachTo(m_layout.LayoutPanels()->PnlWformMain);
  InitLayers();
  // Registered only after the view is docked and its layers are made, so callers never meet a
  // half-built one.
  m_run.StudyWindows().Register(*this);
  if (m_run.Subtitles()) m_run.Subtitles()->SetWave(this);
}

TWaveformWindowLink::~TWaveformWindowLink() {
  if (m_run.Subtitles()) m_run.Subtitles()->SetWave(nullptr);
  m_run.StudyWindows().Unregister(*this);
}

void TWaveformWindowLink::AttachTo(QWidget *host) {
  // A host without a layout gets one with no margins, so the view can fill it; an existing layout
  // is kept as it is.
  if (host && !host->layout()) {
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  m_form->AttachTo(host, [this](const QString &name) { return m_commands.Action(name); });
}

void TWaveformWindowLink::InitLayers() { m_form->InitLayers(); }

void TWaveformWindowLink::ApplyMode() { m_form->ApplyMode(CurrentProgType); }

bool TWaveformWindowLink::LoadWaveForm() { return m_form->LoadWaveForm(); }

bool TWaveformWindowLink::IsLoaded() { return m_form->IsLoaded(); }

void TWaveformWindowLink::Reload() { m_form->Reload(); }

void TWaveformWindowLink::ResetLayers() { m_form->Manager().ResetLayers(); }

void TWaveformWindowLink::ClearSentenceLayer() { m_form->Manager().Marks().Clear(); }

void TWaveformWindowLink::BindSubtitleHandle() { m_form->Manager().BindSubtitleHandle(); }

void TWaveformWindowLink::BindSubtitleHandle(TSrtHandle_base *handle) {
  m_form->Manager().BindHandle(handle);
}

void TWaveformWindowLink::SelectCurrentSentence() {
  m_form->Manager().Marks().SelectCurrentSentence();
}

void TWaveformWindowLink::RecalcMarks() { m_form->Manager().Marks().Recalc_paint(); }

void TWaveformWindowLink::DrawAtPos(qint32 t) { m_form->DrawAtPos(t); }

void TWaveformWindowLink::DrawAtMediaPos() { m_form->Manager().DrawAtMediaPos(); }

qint32 TWaveformWindowLink::PageLengthMs() { return m_form->Manager().Wave().SpanMs; }

void TWaveformWindowLink::SetPageLengthMs(qint32 ms) {
  // The new span must be set before the reload so that the reload works with it; the overlap label
  // and page hints are brought up to date last.
  m_form->Manager().Wave().SpanMs = ms;
  m_form->Reload();
  m_form->UpdateOverlapLabel();
  m_form->UpdatePageHints();
}

void TWaveformWindowLink::PageMove(bool forward) { m_form->Manager().PageMove(forward); }

void TWaveformWindowLink::StepOverlap(bool up) { m_form->StepOverlap(up); }

void TWaveformWindowLink::SetLogAmplitude(bool on) { m_form->SetLogAmplitude(on); }

void TWaveformWindowLink::SetToolPanelVisible(bool on) { m_form->SetToolPanelVisible(on); }

void TWaveformWindowLink::ToggleOptionsPanel() { m_form->ShowOptions(!m_form->OptionsVisible()); }

void TWaveformWindowLink::UpdatePageHints() { m_form->UpdatePageHints(); }

void TWaveformWindowLink::UpdateOverlapLabel() { m_form->UpdateOverlapLabel(); }

void TWaveformWindowLink::CtrlKeyUp() {
  // Hands the marks the Control key with no modifiers, the state once the key is up.
  m_form->Manager().Marks().CtrlKeyUp(Qt::Key_Control, Qt::NoModifier);
}

QWidget *TWaveformWindowLink::Panel() { return &m_form->Manager().Wave(); }

void TWaveformWindowLink::RepaintWaveLayer() {
  if (m_form->IsLoaded()) m_form->Manager().Wave().Repaint();
}

bool TWaveformWindowLink::SentenceMarkDragging() {
  return m_form->IsLoaded() && m_form->Manager().Marks().Dragging();
}

// Answered from the player's opening state, not from the subtitle manager.
bool TWaveformWindowLink::SubtitlesOpening() { return m_run.MediaPlayer()->Open().Opening(); }

TMediaFileOptions *TWaveformWindowLink::MediaOptions() {
  // Points into the options record itself, not a copy, so changes made through it reach the
  // media's options.
  return m_run.MediaFileOptions() ? &m_run.MediaFileOptions()->Record : nullptr;
}

void TWaveformWindowLink::SetSelectionActions(bool merge, bool insert, bool remove) {
  const std::pair<const char *, bool> actions[] = {
      {"ActWForm_selMerge", merge}, {"ActWForm_selInsert", insert}, {"ActWForm_selDelete", remove}};
  for (auto [name, on] : actions)
    if (QAction *action = m_commands.Action(QLatin1String(name))) action->setEnabled(on);
}

void TWaveformWindowLink::SetInsertAtPointVisible(bool visible) {
  // Changes visibility only; SetSelectionActions decides whether the same action is enabled.
  if (QAction *action = m_commands.Action(QStringLiteral("ActWForm_selInsert")))
    action->setVisible(visible);
}

bool TWaveformWindowLink::IsSentenceLayer(const QObject *source) {
  return source == &m_form->Manager().Marks();
}

// The table the main window connects; a fake waveform in a test brings the same one.
QList<TStudyCommand> TWaveformWindowLink::CommandsOf(IStudyRun &run, IStudyCommands &commands,
                                                     IWaveformServices &waveform) {
  // The check state is read when the command runs, not when the table is built. Qt flips a
  // checkable action before it emits triggered, so this gives the new state.
  const auto checked = [&commands](const char *name) {
    return commands.Action(QLatin1String(name))->isChecked();
  };
  // The lambdas keep this pointer and references to run and commands, so all three must outlive
  // the returned table.
  IWaveformServices *w = &waveform;
  return {
      {"ActWFormSectDec", [&run, w] { Zoom(run, *w, true); }},
      {"ActWFormSectInc", [&run, w] { Zoom(run, *w, false); }},
      {"ActWFormPagePre", [w] { w->PageMove(false); }},
      {"ActWFormPageNext", [w] { w->PageMove(true); }},
      {"ActWformOverlapInc", [w] { w->StepOverlap(true); }},
      {"ActWformOverlapDec", [w] { w->StepOverlap(false); }},
      {"ActWForm_useLogAmp", [w, checked] { w->SetLogAmplitude(checked("ActWForm_useLogAmp")); }},
      {"ActShowWform_ctrl",
       [w, checked] { w->SetToolPanelVisible(checked("ActShowWform_ctrl")); },
       {},
       kAdvancedProgTypes},
      {"ActShowWform_Opt", [w] { w->ToggleOptionsPanel(); }},
  };
}

// The page length zoomed in or out one step.
void TWaveformWindowLink::Zoom(IStudyRun &run, IWaveformServices &waveform, bool zoomIn) {
  // The flag is shared by all calls, so a zoom that arrives while another is still running is
  // dropped.
  static BusyFlag zooming;
  BusyGuard busy(zooming);
  if (!busy) return;
  BusyCursorGuard hourglass;
  // A duration of 0 or less is passed as 0, which means no cap. A 10000 ms page holds two whole
  // 4096 ms blocks, so zooming in subtracts 4096 and gives 5904. Zooming out gives 14096, which on
  // media of 12000 ms is cut to 11900.
  const qint64 mediaMs = run.MediaPlayer()->Open().DurationMs;
  waveform.SetPageLengthMs(
      ZoomedWavePageMs(waveform.PageLengthMs(), zoomIn, mediaMs > 0 ? qint32(mediaMs) : 0));
}

QList<TStudyCommand> TWaveformWindowLink::Commands() {
  return CommandsOf(m_run, m_commands, *this);
}

void TWaveformWindowLink::PositionChanged(qint32 t) {
  if (m_commands.Action(QStringLiteral("ActShowWform"))->isChecked()) DrawAtPos(t);
}

// The media's waveform, shown when the automatic waveform is on.
void TWaveformWindowLink::MediaPlaced() {
  // Loaded even when the automatic waveform is off, since the page commands below depend on the
  // result.
  const bool loaded = LoadWaveForm();
  if (m_commands.Action(QStringLiteral("ActShowWform_auto"))->isChecked()) {
    // setChecked does not trigger the action, so the panel layout is told explicitly afterwards.
    // With the automatic waveform off, the user's own choice stays as it was.
    m_commands.Action(QStringLiteral("ActShowWform"))->setChecked(loaded);
    m_layout.PanelLayout()->ActShowWformExecute();
  }
  SetToolPanelVisible(m_commands.Action(QStringLiteral("ActShowWform_ctrl"))->isChecked());
  for (const char *name : {"ActWFormPagePre", "ActWFormPageNext"})
    m_commands.EnableCommand(name, loaded);
}

void TWaveformWindowLink::ShowGeneratedWaveform() {
  BusyCursorGuard hourglass;
  const bool loaded = LoadWaveForm();
  // Does not ask for the automatic setting, unlike MediaPlaced. If loading fails, the action is
  // unchecked and the layout step still runs to follow it.
  m_commands.Action(QStringLiteral("ActShowWform"))->setChecked(loaded);
  m_layout.PanelLayout()->ActShowWformExecute();
  DrawAtMediaPos();
}

qint32 TWaveformWindowLink::Gain() { return m_form->Manager().Gain(); }

void TWaveformWindowLink::SetGainListener(IWaveGainListener *listener) {
  m_form->SetGainListener(listener);
}
