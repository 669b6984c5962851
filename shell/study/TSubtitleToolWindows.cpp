/*
 * Passes itself as host to the compare windows and the trimmer, so calls run both ways: the shell
 * asks for a window to be shown, closed or updated, and the windows call back for the media file,
 * play position, notes and file dialogs. The choice of compare source is not held here but read
 * from and written to the open media's options. Callbacks that need the player, the note window or
 * those options look them up on each call and do nothing or return a neutral value when there is
 * none.
 */
#include "shell/study/TSubtitleToolWindows.h"

#include "foundation/TMediaFileManager.h"
#include "foundation/UpwardServices.h"
#include "playback/player/Tmp_base.h"
#include "shell/study/INoteWindowServices.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "tools/codepage/ISubtitleToolHost.h"
#include "tools/doccomp/TFmtool_docCompare.h"
#include "tools/doccomp/TFmtool_docCompare_SetSrc.h"
#include "tools/lrctrim/TFmtool_EmptyLrcTrimer.h"
#include "tools/ocrfix/TFmLI_issue.h"

#include <QAction>

TSubtitleToolWindows::TSubtitleToolWindows(IStudyRun &run, IStudyCommands &commands,
                                           IStudyFrame &frame, ISubtitleToolHost &files)
    : m_run(run), m_commands(commands), m_frame(frame), m_files(files) {}

// Defaulted here and not in the header, because unique_ptr needs the complete window types to
// delete them.
TSubtitleToolWindows::~TSubtitleToolWindows() = default;

// --- the compare window ---

void TSubtitleToolWindows::ShowDocCompare() {
  // The pointer stays set after CloseDocCompare, so a later call reuses the window and translates
  // it only once.
  if (!m_compare) {
    m_compare = std::make_unique<TFmtool_docCompare>(*this, m_frame.Window());
    m_frame.ApplyLangToForm(m_compare.get());
  }
  m_compare->ShowAndCompare();
}

void TSubtitleToolWindows::CloseDocCompare() {
  if (m_compare) m_compare->close();
}

bool TSubtitleToolWindows::DocCompareShowing() const { return m_compare && m_compare->isVisible(); }

void TSubtitleToolWindows::ApplyCompareMode() {
  if (m_compare) m_compare->ApplyMode();
}

void TSubtitleToolWindows::ShowCompareSourceDialog() {
  // A new dialog for each call, independent of whether the compare window exists. Refresh must
  // come before exec, which blocks until the dialog closes.
  TFmtool_docCompare_SetSrc dialog(*this, m_frame.Window());
  m_frame.ApplyLangToForm(&dialog);
  dialog.Refresh();
  dialog.exec();
}

void TSubtitleToolWindows::HighlightCompareTag(qint32 t) {
  if (m_compare) m_compare->HighlightTimeTag(t);
}

QString TSubtitleToolWindows::MediaFileName() { return CurrentMediaFile(); }

int TSubtitleToolWindows::CompareSourceKind() {
  const TMFOptsHandle *options = m_run.MediaFileOptions();
  return options ? options->Record.CompareSourceKind : kSourcePasted;
}

QString TSubtitleToolWindows::CompareSourceFile() {
  const TMFOptsHandle *options = m_run.MediaFileOptions();
  return options ? options->Record.CompareFile : QString();
}

void TSubtitleToolWindows::SetCompareSource(int kind, const QString &file) {
  TMFOptsHandle *options = m_run.MediaFileOptions();
  if (!options) return;
  options->Record.CompareSourceKind = kind;
  // Other kinds leave the stored file alone: after (kSourceSubtitle, "a.srt") and then
  // (kSourcePasted, ""), CompareSourceFile still returns "a.srt".
  if (kind == kSourceSubtitle) options->Record.CompareFile = file;
}

QString TSubtitleToolWindows::NoteMarkedBlockText() {
  INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>();
  return note ? note->MarkedBlockText() : QString();
}

void TSubtitleToolWindows::SetNoteMarkedBlock(const QString &text) {
  if (INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>())
    note->SetMarkedBlockText(text);
}

void TSubtitleToolWindows::CopyToNoteStart(const RichDocument &result) {
  if (INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>())
    note->InsertAtNoteStart(result);
}

TDocCompareLook TSubtitleToolWindows::DictationLook() {
  INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>();
  return note ? note->DictationLook() : TDocCompareLook{};
}

void TSubtitleToolWindows::CompareWindowClosed() {
  // setChecked emits toggled but not triggered, so clearing the mark does not run a handler bound
  // to triggered.
  if (QAction *action = m_commands.Action(QStringLiteral("Act_dictation_comp_showEditor")))
    action->setChecked(false);
}

// --- the LRC trimmer ---

void TSubtitleToolWindows::LoadCurrentLrcIntoTrimmer() {
  // An existing trimmer is only brought to the front; its content is not loaded again. To load the
  // current LRC afresh, call FreeLrcTrimmer first.
  if (m_trimmer) {
    m_trimmer->show();
    m_trimmer->raise();
    return;
  }
  m_trimmer = std::make_unique<TFmtool_EmptyLrcTrimer>(*this, m_frame.Window());
  m_frame.ApplyLangToForm(m_trimmer.get());
  m_trimmer->show();
  m_trimmer->LoadCurrentLrc();
}

void TSubtitleToolWindows::FreeLrcTrimmer() { m_trimmer.reset(); }

QString TSubtitleToolWindows::CurrentLrcFile() {
  const TMediaFileManager files{QList<TMediaFileManager::CdDrive>{}};
  return files.FindFirstPrioritySubtitle();
}

qint32 TSubtitleToolWindows::PlayPositionMs() {
  Tmp_base *player = m_run.MediaPlayer();
  // 0 stands both for the start of the media and for no player or media not ready yet.
  return player && player->Open().Ready() ? player->GetPosition() : 0;
}

void TSubtitleToolWindows::GotoTime(qint32 ms) {
  if (Tmp_base *player = m_run.MediaPlayer()) player->GotoTime(true, nullptr, ms);
}

QString TSubtitleToolWindows::AskSaveFileName(const QString &folder, const QString &proposed,
                                              const QString &filter) {
  return m_files.AskSaveFileName(folder, proposed, filter);
}

// --- the OCR repair window ---

void TSubtitleToolWindows::ShowOcrRepair() {
  if (!m_ocr) {
    m_ocr = std::make_unique<TFmLI_issue>(m_frame.Window());
    m_frame.ApplyLangToForm(m_ocr.get());
  }
  m_ocr->show();
  // show alone does not bring forward a window that is already visible.
  m_ocr->raise();
}
