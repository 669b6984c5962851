/*
 * Opens the subtitle tools for the main window's commands and answers what those tools ask back,
 * such as file names, folders and code pages. A command leads to ShowTool, which builds a new
 * modal dialog, applies the language and runs it until it closes; the OCR repair window is the
 * exception and is kept by m_windows. The script commands that go through RunPaused hold playback
 * meanwhile. The compare commands first settle which text to compare with, a choice kept in the
 * media file's options record that the checks here may themselves change.
 */
#include "shell/study/TSubtitleToolLink.h"

#include "foundation/FileUtils.h"
#include "foundation/ProgType.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TQzLangOpinfo.h"
#include "platform/win/CodePages.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/options/MediaExtensions.h"
#include "shell/study/INoteWindowServices.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyLayout.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/ISubtitleEditorServices.h"
#include "shell/study/StudyProjectKinds.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "tools/bilang/TFmtool_Bilang_split.h"
#include "tools/bilang/TFmtool_subt2Bilang.h"
#include "tools/codepage/TFmtool_ansi2Uni.h"
#include "tools/convert/TFmtool_subt_Trans.h"
#include "tools/convert/TFmtool_subt_Trans_Batch.h"
#include "tools/notebatch/TFmtool_note_Ver150_to_200_Batch.h"
#include "tools/script/TFmtool_Lrcrtf2script.h"
#include "tools/script/TFmtool_subt2script.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>

namespace {

// Only carriage returns, line feeds and spaces count as blank. An empty text is blank, while a
// single tab is not.
bool IsBlankText(const QString &text) {
  for (QChar c : text)
    if (c != u'\r' && c != u'\n' && c != u' ') return false;
  return true;
}

}  // namespace

TSubtitleToolLink::TSubtitleToolLink(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                                     IStudyFrame &frame)
    : m_run(run),
      m_layout(layout),
      m_commands(commands),
      m_frame(frame),
      m_windows(run, commands, frame, *this) {
  // This comes last, when m_windows is built, because Register asks for the commands and connects
  // them at once, and their handlers may use any member.
  m_run.StudyWindows().Register(*this);
}

// Unregistering disconnects the commands before m_windows is destroyed, so none of them can reach
// a tool window that is going away.
TSubtitleToolLink::~TSubtitleToolLink() { m_run.StudyWindows().Unregister(*this); }

// Tools.

void TSubtitleToolLink::ShowTool(TSubtitleTool tool) {
  if (tool == TSubtitleTool::OcrRepair) {  // not modal: kept for the run
    m_windows.ShowOcrRepair();
    return;
  }
  // A null dialog means that the tool has no modal form, and nothing opens. Otherwise the dialog
  // lives just for this statement, so nothing entered in it is kept in the object for the next
  // call.
  if (const std::unique_ptr<QDialog> dialog = MakeModalTool(tool)) RunModal(*dialog);
}

std::unique_ptr<QDialog> TSubtitleToolLink::MakeModalTool(TSubtitleTool tool) {
  switch (tool) {
    case TSubtitleTool::Converter:
      return std::make_unique<TFmtool_subt_Trans>(*this, m_frame.Window());
    case TSubtitleTool::ConverterBatch:
      return std::make_unique<TFmtool_subt_Trans_Batch>(*this, m_frame.Window());
    case TSubtitleTool::NoteFormatBatch:
      return std::make_unique<TFmtool_note_Ver150_to_200_Batch>(*this, m_frame.Window());
    case TSubtitleTool::AnsiToUnicode:
      return std::make_unique<TFmtool_ansi2Uni>(*this, m_frame.Window());
    case TSubtitleTool::BilingualSplit:
      return std::make_unique<TFmtool_Bilang_split>(*this, m_frame.Window());
    case TSubtitleTool::BilingualMerge:
      return std::make_unique<TFmtool_subt2Bilang>(*this, m_frame.Window());
    case TSubtitleTool::SubtitleToScript:
      return std::make_unique<TFmtool_subt2script>(*this, m_frame.Window());
    // OcrRepair ends here too, which is why ShowTool deals with it beforehand.
    default:
      return nullptr;
  }
}

void TSubtitleToolLink::RunModal(QDialog &dialog) {
  // The language must be applied first, because exec returns only after the dialog has closed.
  m_frame.ApplyLangToForm(&dialog);
  dialog.exec();
}

void TSubtitleToolLink::ShowSubtitleToScript(TSrtHandle_base *handle) {
  TFmtool_subt2script dialog(*this, m_frame.Window());
  // The source is set before the dialog runs, so it opens on this subtitle; the same tool opened
  // through ShowTool gets no handle.
  dialog.SetSourceHandle(handle);
  RunModal(dialog);
}

void TSubtitleToolLink::ShowLrcRtf2ScriptTool() {
  // A dynamic_cast of null gives null, so having no main subtitle and having one of another kind
  // both end at the check below.
  const auto *handle = dynamic_cast<const TLrcRtfHandle *>(MainHandleOf(m_run.SubtitleHandles()));
  if (!handle || handle->FormatCode != 1 || !handle->GetEditor()) return;
  TFmtool_Lrcrtf2script dialog(m_frame.Window());
  dialog.SwitchToOpenSubtitle(*handle->GetEditor());
  RunModal(dialog);
}

// The tools' commands in the main window.

QList<TStudyCommand> TSubtitleToolLink::Commands() {
  // Both captures are by value: the registry stores the inner function and calls it long after
  // this local one is gone.
  const auto tool = [this](TSubtitleTool which) { return [this, which] { ShowTool(which); }; };
  // The batch and conversion tools are for the dictation, editing and advanced modes.
  constexpr quint16 kToolModes = ProgTypeMask({2, 3, 4, 6, 7});
  // Each row holds the action name, the step, the enabling rule and the mode mask. An empty rule
  // leaves the command enabled while this link owns it, and a row without a mask leaves its
  // visibility alone. Mode 5 is not among kToolModes, so the batch converter is hidden there,
  // while Act_subt2Srt with kAllProgTypes does not depend on that list.
  return {
      {"Act_dictation_comp_showEditor",
       [this] {
         // Qt flips a checkable action before it emits triggered, so isChecked() already gives the
         // new state: unchecked means that the user has just switched the comparison off.
         if (!m_commands.Action(QStringLiteral("Act_dictation_comp_showEditor"))->isChecked())
           CloseDocCompare();
         else if (CompareSourceReady())
           ShowDocCompare();
       }},
      {"Act_editSub_comp_showEditor",
       [this] {
         // Unlike the dictation command, this one does not look at the checked state and never
         // closes the comparison.
         if (CompareSourceReady()) ShowDocCompare();
       }},
      {"Act_dictation_comp_SetSrc", [this] { ShowCompareSourceDialog(); }},
      {"Act_dictation_comp_direct",
       [this] {
         // Asks only while no choice has been made. CheckCompareSource turns an unset kind into
         // the marked block, so after such a check this command does nothing.
         if (m_run.MediaFileOptions()->Record.CompareSourceKind == kCompareSourceUnset)
           ShowCompareSourceDialog();
       }},
      {"ActLrcToSrt1", tool(TSubtitleTool::Converter)},
      {"Act_subt2Srt", tool(TSubtitleTool::Converter), {}, kAllProgTypes},
      {"Act_subt2Srt_Multi", tool(TSubtitleTool::ConverterBatch), {}, kToolModes},
      {"Act_Note_V150_toV200_Multi", tool(TSubtitleTool::NoteFormatBatch), {}, ProgTypeMask({7})},
      {"Act_subt_Ansi2Uni", tool(TSubtitleTool::AnsiToUnicode), {}, kToolModes},
      {"Act_Subt_split_Bilang", tool(TSubtitleTool::BilingualSplit), {}, kToolModes},
      {"Act_subt2Bilang", tool(TSubtitleTool::BilingualMerge), {}, kToolModes},
      {"ActLI_issue", tool(TSubtitleTool::OcrRepair)},
      {"Act_subt2Script",
       [this] { RunPaused([this] { ShowTool(TSubtitleTool::SubtitleToScript); }); },
       {},
       kToolModes},
      {"Act_subt2Script_CurH_", [this] { ScriptOfMainSubtitle(); }},
      {"Act_File_SaveAsScript", [this] { SaveMainAsScript(); }},
  };
}

// Playback pauses while a modal tool runs and goes on afterwards when it ran.
void TSubtitleToolLink::RunPaused(const std::function<void()> &show) {
  Tmp_base &player = *m_run.MediaPlayer();
  // The state is read before the tool opens, so playback that was already paused, or had no file
  // open, is not started afterwards. The step passed in must block until its window closes; one
  // that returned at once would let playback go on behind the open tool.
  const bool playing = player.Open().FileOpen() && player.IsPlaying();
  if (playing) player.PauseByUser(nullptr);
  show();
  if (playing) player.PlayByUser(nullptr);
}

// The subtitle bar's script command: the script tool on the main subtitle.
void TSubtitleToolLink::ScriptOfMainSubtitle() {
  TSrtHandle_base *handle = MainHandleOf(m_run.SubtitleHandles());
  if (!handle) return;
  auto *editor = m_run.StudyWindows().Find<ISubtitleEditorServices>();
  // A line still being edited is put through the editor's confirmation before the script tool
  // opens on the handle, so the tool does not start ahead of a pending edit.
  if (editor && editor->Exists()) editor->ConfirmApplyFocusedLine();
  RunPaused([this, handle] { ShowSubtitleToScript(handle); });
}

// A text subtitle through the subtitle bar, a dictation through its own tool.
void TSubtitleToolLink::SaveMainAsScript() {
  if (!MainHandleOf(m_run.SubtitleHandles())) return;
  // The two kinds need different tools: the subtitle bar's command handles text subtitles, while
  // ShowLrcRtf2ScriptTool does its own checks of format and editor and may open nothing.
  if (!MainIsLrcRtf(m_run.SubtitleHandles()))
    m_layout.SubtitleBar()->ActSaveAsScriptExecute();
  else
    ShowLrcRtf2ScriptTool();
}

bool TSubtitleToolLink::CheckCompareSource(bool withMessages) {
  auto &record = m_run.MediaFileOptions()->Record;
  // A reference into the record, so the assignment below changes the stored choice. An unset kind
  // becomes the marked block even when the answer is false, for instance because there is no note
  // window or its block is blank.
  qint32 &kind = record.CompareSourceKind;
  if (kind == kCompareSourceUnset || kind == kCompareSourceMarkedBlock) {
    kind = kCompareSourceMarkedBlock;
    auto *note = m_run.StudyWindows().Find<INoteWindowServices>();
    return note && !IsBlankText(note->MarkedBlockText());
  }
  // Any kind other than the marked block or a file counts as not ready, and no message is shown
  // for it.
  if (kind != kCompareSourceFile) return false;
  const QString &file = record.CompareFile;
  if (QFile::exists(file)) return true;
  if (withMessages)
    QzMessageBox(QStringLiteral("can not find standard text file: \r\n\r\n") + file);
  return false;
}

bool TSubtitleToolLink::CompareSourceReady() {
  if (CheckCompareSource(true)) return true;
  // The action runs the handler of the window that owns the command, here the source dialog,
  // before trigger() returns. The second check then reads the new choice, without messages so that
  // a missing file is not reported twice in a row.
  m_commands.Action(QStringLiteral("Act_dictation_comp_SetSrc"))->trigger();
  return CheckCompareSource(false);
}

// What the tool windows ask.

QList<TQzLangOpinfo::CodePageEntry> TSubtitleToolLink::CodePageList() {
  // Without language information the tools get an empty list, not an error.
  return m_run.LanguageInfo() ? m_run.LanguageInfo()->CodePageList
                              : QList<TQzLangOpinfo::CodePageEntry>();
}

int TSubtitleToolLink::SubtitleCodePage() { return CodePages::chosenCodePage(); }

QString TSubtitleToolLink::MainSubtitleFileName() {
  const TsrtH_Pool *subtitles = m_run.SubtitleHandles();
  return subtitles ? subtitles->GetMainFileName() : QString();
}

QString TSubtitleToolLink::MediaFileName() {
  return m_run.MediaPlayer() ? m_run.MediaPlayer()->Open().FileName : QString();
}

QString TSubtitleToolLink::AskOpenFileName(const QString &folder, const QString &proposed,
                                           const QString &filter) {
  return AskFileName(false, folder, proposed, filter);
}

QString TSubtitleToolLink::AskSaveFileName(const QString &folder, const QString &proposed,
                                           const QString &filter) {
  return AskFileName(true, folder, proposed, filter);
}

QString TSubtitleToolLink::AskFolder(const QString &start) {
  // With a modal tool open, that tool is the parent, so the folder dialog stays above it;
  // otherwise the main window is.
  QFileDialog dialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                       : m_frame.Window());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (!start.isEmpty()) dialog.setDirectory(start);
  // Cancelling gives an empty string, which callers must tell apart from a folder.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // The slash lets a caller append a file name directly: /home/a comes back as /home/a/.
  return dialog.selectedFiles().constFirst() + u'/';
}

// Qt's own dialog, so the masks match names without regard to case.
QString TSubtitleToolLink::AskFileName(bool save, const QString &folder, const QString &proposed,
                                       const QString &filter) {
  QFileDialog dialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                       : m_frame.Window());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a name that does not exist yet, while opening insists on an existing file.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The function passed in returns its text unchanged, so the filter's wording reaches the dialog
  // as the caller wrote it.
  dialog.setNameFilters(DialogFilters(filter, [](const QString &words) { return words; }));
  // The folder is set before the name is selected, so that the proposed name is placed in that
  // folder. An empty folder or proposal leaves the dialog's own default.
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (!proposed.isEmpty()) dialog.selectFile(FileNameOf(proposed));
  // As in AskFolder, an empty result means that the user cancelled or nothing was selected.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

// The compare window's result pane follows the time tags while it shows, not
// in full screen.
void TSubtitleToolLink::TimeTagsAt(qint32 t) {
  if (!m_run.MediaPlayer()->Screen().FullScreen && DocCompareShowing()) HighlightCompareTag(t);
}
