/*
 * Makes the waveform and sentence-timeline generators on demand and supplies them with what they
 * need from the main window. Commands and the subtitle manager's auto prompt come in here and
 * reach one shared generator, which the batch window uses too. The generators come back through
 * the host methods to query the main subtitle, open a new one, reopen the media or show a finished
 * waveform. Both windows are kept after first use, so later calls work on the same objects.
 */
#include "shell/study/TGeneratorLink.h"

#include "export/generator/TFmQZDxSrt_Center.h"
#include "export/generator/TFmQZDxSrt_Center_Batch.h"
#include "foundation/ConfirmSaveW.h"
#include "foundation/ProgType.h"
#include "foundation/TMediaFileManager.h"
#include "playback/player/Tmp_base.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/IWaveformServices.h"
#include "shell/study/StudyProjectKinds.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubIOMgr.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAction>

TGeneratorLink::TGeneratorLink(IStudyRun &run, IStudyCommands &commands, IStudyFrame &frame)
    : m_run(run), m_commands(commands), m_frame(frame) {
  if (m_run.Subtitles()) m_run.Subtitles()->SetWaveformGenerator(this);
  m_run.StudyWindows().Register(*this);
}

TGeneratorLink::~TGeneratorLink() {
  // Undoes the constructor in reverse order. The subtitle manager's pointer is cleared before the
  // members are freed, so it cannot prompt through a dead link.
  m_run.StudyWindows().Unregister(*this);
  if (m_run.Subtitles()) m_run.Subtitles()->SetWaveformGenerator(nullptr);
}

TFmQZDxSrt_Center &TGeneratorLink::Generator() {
  // Made on first need, with the player dereferenced at that moment, so a media player must exist
  // by then.
  if (!m_generator)
    m_generator =
        std::make_unique<TFmQZDxSrt_Center>(*m_run.MediaPlayer(), *this, m_frame.Window());
  return *m_generator;
}

bool TGeneratorLink::AutoPromptForMedia(bool autoGenerate) {
  // The chain setting goes in before the prompt, so that it holds for this run; the result is read
  // only after the prompt has returned.
  Generator().SetAutoChain(autoGenerate);
  Generator().AutoPromptForMedia();
  return Generator().TakeGenerated();
}

void TGeneratorLink::ShowWaveFormGenerator(int page, const QList<TimelineKind> &kinds) {
  Generator().ShowWaveFormGenerator(page, kinds);
}

void TGeneratorLink::ShowWaveFormGeneratorBatch() {
  // The batch window keeps working on the single generator, which this call makes if needed. It is
  // declared after the generator in the class, so it is destroyed first.
  if (!m_batch)
    m_batch = std::make_unique<TFmQZDxSrt_Center_Batch>(Generator(), *this, m_frame.Window());
  m_batch->ShowBatch();
}

bool TGeneratorLink::AutoShowChecked() {
  QAction *action = m_commands.Action(QStringLiteral("ActWform_AutoShow_GenFm"));
  // A missing action counts as unchecked, and setting it is then silently skipped.
  return action && action->isChecked();
}

void TGeneratorLink::SetAutoShowChecked(bool on) {
  if (QAction *action = m_commands.Action(QStringLiteral("ActWform_AutoShow_GenFm")))
    action->setChecked(on);
}

TMediaFileOptions *TGeneratorLink::MediaOptions() {
  // Points into the run's own options object, so the pointer is good only as long as that object
  // is; null when there is none.
  return m_run.MediaFileOptions() ? &m_run.MediaFileOptions()->Record : nullptr;
}

// The files beside the media decide: on a first open the offer comes before
// its subtitles are loaded.
bool TGeneratorLink::MediaHasSubtitle() {
  return TMediaFileManager{QList<TMediaFileManager::CdDrive>{}}.HasRelatedSrtFiles();
}

bool TGeneratorLink::QueryCloseMainSubtitle() {
  // Only the cancel answer stops the caller; each other answer lets the generator go on.
  return TSubIOMgr::CloseQuerySubt(MainHandleOf(m_run.SubtitleHandles())) != kSaveAnswerCancel;
}

void TGeneratorLink::OpenMainSubtitle(const QString &fileName) {
  if (m_run.Subtitles()) m_run.Subtitles()->OpenSubtFile(fileName, true);
}

void TGeneratorLink::ReopenMedia() { m_frame.StartReopenMedia(); }

void TGeneratorLink::ShowGeneratedWaveform() {
  if (auto *waveform = m_run.StudyWindows().Find<IWaveformServices>())
    waveform->ShowGeneratedWaveform();
  // Sent after the panel has been told, and also when there is no waveform panel.
  m_run.StudyWindows().Send(&IStudyWindow::WaveformMade);
}

QString TGeneratorLink::MediaExtensions() {
  QStringList exts;
  if (m_run.OptionsWindow()) {
    for (const TMediaExt &ext : m_run.OptionsWindow()->VideoExts()) exts << ext.Ext;
    for (const TMediaExt &ext : m_run.OptionsWindow()->AudioExts()) exts << ext.Ext;
  }
  // Video extensions come before audio: mp4 and mp3 give mp4;mp3. Without an options window the
  // result is empty.
  return exts.join(';');
}

void TGeneratorLink::ApplyLanguage(QWidget *form) { m_frame.ApplyLangToForm(form); }

void TGeneratorLink::LanguageChanged() {
  // A generator that was never opened is not made just for a language change.
  if (m_generator) m_generator->LanguageChanged();
}

QList<TStudyCommand> TGeneratorLink::Commands() {
  Tmp_base *player = m_run.MediaPlayer();
  // Each entry opens the timeline page for what it makes: the dictation menu's
  // a dictation, the subtitle editor's a subtitle; the File menu's keeps the
  // learner's last choice.
  const auto fromWaveform = [this](QList<TimelineKind> kinds) {
    // The kinds are held by value, as the command runs long after this function has returned.
    return [this, kinds] { ShowWaveFormGenerator(0, kinds); };
  };
  const QList<TimelineKind> subtitle = {TimelineKind::Lrc, TimelineKind::Srt};
  // The generator of the open medium, and a dictation from its waveform, wait for one.
  const auto mediumOpen = [player] { return player->Open().FileOpen(); };
  // An entry holds the name, the action, the condition for enabling it and the program types. The
  // batch entry gives an empty condition so that its program types land in the fourth place.
  return {
      {"ActWForm_generator", [this] { ShowWaveFormGenerator(1); }, mediumOpen},
      {"Act_File_addnew_byWform", fromWaveform({})},
      {"Act_dictation_addnew_byWform", fromWaveform({TimelineKind::LrcRtf}), mediumOpen},
      {"Act_editSub_addnew_byWform", fromWaveform(subtitle)},
      {"actPlay_autoGenSub_byWform", fromWaveform(subtitle)},
      {"ActWform_Gen_Batch", [this] { ShowWaveFormGeneratorBatch(); }, {}, kAdvancedProgTypes},
  };
}
