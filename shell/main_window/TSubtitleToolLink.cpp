/*
 * Runs the subtitle tool windows for the main window and answers what they ask of the program. A
 * command builds its dialog with the main window as parent, and RunModal translates it and blocks
 * until it is closed; the OCR repair window alone is not modal and is kept. While a dialog is open
 * it calls back through the host reference it was given, for code pages, current file names and
 * file pickers. The object is registered with the main window from its constructor to its
 * destructor.
 */
#include "shell/main_window/TSubtitleToolLink.h"

#include "foundation/FileUtils.h"
#include "foundation/TQzLangOpinfo.h"
#include "playback/player/Tmp_base.h"
#include "shell/main_window/TFmSvPlayer_Main.h"
#include "shell/options/MediaExtensions.h"
#include "shell/options/OptionGlobals.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TsrtH_Pool.h"
#include "tools/bilang/TFmtool_Bilang_split.h"
#include "tools/bilang/TFmtool_subt2Bilang.h"
#include "tools/codepage/TFmtool_ansi2Uni.h"
#include "tools/convert/TFmtool_subt_Trans.h"
#include "tools/convert/TFmtool_subt_Trans_Batch.h"
#include "tools/notebatch/TFmtool_note_Ver150_to_200_Batch.h"
#include "tools/script/TFmtool_Lrcrtf2script.h"
#include "tools/script/TFmtool_subt2script.h"

#include <QApplication>
#include <QFileDialog>

TSubtitleToolLink::TSubtitleToolLink(TFmSvPlayer_Main &main)
    : m_main(main), m_windows(main, *this) {
  // The cast names which of the bases is handed over; the destructor uses the same cast so that
  // the same one is taken out again.
  m_main.RegisterStudyWindow(static_cast<ISubtitleToolServices &>(*this));
}

TSubtitleToolLink::~TSubtitleToolLink() {
  m_main.UnregisterStudyWindow(static_cast<ISubtitleToolServices &>(*this));
}

// Tools.

void TSubtitleToolLink::ShowTool(TSubtitleTool tool) {
  if (tool == TSubtitleTool::OcrRepair) {  // not modal: kept for the run
    m_windows.ShowOcrRepair();
    return;
  }
  // The pointer lives as long as this statement, so the dialog is destroyed as soon as RunModal
  // returns, before its parent could do it. A null result, for a tool not made here, ends the
  // command silently.
  if (const std::unique_ptr<QDialog> dialog = MakeModalTool(tool)) RunModal(*dialog);
}

std::unique_ptr<QDialog> TSubtitleToolLink::MakeModalTool(TSubtitleTool tool) {
  switch (tool) {
    case TSubtitleTool::Converter:
      return std::make_unique<TFmtool_subt_Trans>(*this, &m_main);
    case TSubtitleTool::ConverterBatch:
      return std::make_unique<TFmtool_subt_Trans_Batch>(*this, &m_main);
    case TSubtitleTool::NoteFormatBatch:
      return std::make_unique<TFmtool_note_Ver150_to_200_Batch>(*this, &m_main);
    case TSubtitleTool::AnsiToUnicode:
      return std::make_unique<TFmtool_ansi2Uni>(*this, &m_main);
    case TSubtitleTool::BilingualSplit:
      return std::make_unique<TFmtool_Bilang_split>(*this, &m_main);
    case TSubtitleTool::BilingualMerge:
      return std::make_unique<TFmtool_subt2Bilang>(*this, &m_main);
    case TSubtitleTool::SubtitleToScript:
      return std::make_unique<TFmtool_subt2script>(*this, &m_main);
    default:
      return nullptr;
  }
}

// The language is applied first because exec blocks until the user closes the window. Its result
// is dropped: nothing here depends on how a tool ended.
void TSubtitleToolLink::RunModal(QDialog &dialog) {
  m_main.ApplyLangToForm(&dialog);
  dialog.exec();
}

void TSubtitleToolLink::ShowSubtitleToScript(TSrtHandle_base *handle) {
  TFmtool_subt2script dialog(*this, &m_main);
  // The source must be set before RunModal, which returns only after the dialog is closed.
  dialog.SetSourceHandle(handle);
  RunModal(dialog);
}

void TSubtitleToolLink::ShowLrcRtf2ScriptTool() {
  const auto *handle =
      dynamic_cast<const TLrcRtfHandle *>(SubtitlePool ? SubtitlePool->GetMainHandle() : nullptr);
  // A missing pool, no main subtitle and a handle of another class all arrive here as null, since
  // dynamic_cast passes null through.
  if (!handle || handle->FormatCode != 1 || !handle->GetEditor()) return;
  TFmtool_Lrcrtf2script dialog(&m_main);
  dialog.SwitchToOpenSubtitle(*handle->GetEditor());
  RunModal(dialog);
}

// What the tool windows ask.

QList<TQzLangOpinfo::CodePageEntry> TSubtitleToolLink::CodePageList() {
  return m_main.LanguageInfo() ? m_main.LanguageInfo()->CodePageList
                               : QList<TQzLangOpinfo::CodePageEntry>();
}

// The leading :: reaches the global setting; without it the name would mean this method.
int TSubtitleToolLink::SubtitleCodePage() { return ::SubtitleCodePage; }

QString TSubtitleToolLink::MainSubtitleFileName() {
  return SubtitlePool ? SubtitlePool->GetMainFileName() : QString();
}

QString TSubtitleToolLink::MediaFileName() {
  return m_main.MediaPlayer() ? m_main.MediaPlayer()->Open().FileName : QString();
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
  // The parent is the modal window now open, usually the tool that asks, so the picker opens above
  // it and can take input. Without one the main window is the parent.
  QFileDialog dialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                       : static_cast<QWidget *>(&m_main));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (!start.isEmpty()) dialog.setDirectory(start);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  // The slash lets a caller append a file name directly: "D:/Subs" comes back as "D:/Subs/".
  // Cancelling gives an empty string without a slash.
  return dialog.selectedFiles().constFirst() + u'/';
}

// Qt's own dialog, so the masks match names without regard to case.
QString TSubtitleToolLink::AskFileName(bool save, const QString &folder, const QString &proposed,
                                       const QString &filter) {
  QFileDialog dialog(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                       : static_cast<QWidget *>(&m_main));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving must accept a name that does not exist yet; opening must refuse one.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The callback hands the filter's words back unchanged.
  dialog.setNameFilters(DialogFilters(filter, [](const QString &words) { return words; }));
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (!proposed.isEmpty()) dialog.selectFile(FileNameOf(proposed));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}
