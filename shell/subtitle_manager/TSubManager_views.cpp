// The subtitle manager's side towards the views: hooks, change notices and
// the refresh after the subtitle set changed.
#include "foundation/SharedUtils.h"
#include "playback/player/Tmp_base.h"
#include "shell/subtitle_manager/ISubManagerHost.h"
#include "shell/subtitle_manager/ISubtEditorView.h"
#include "shell/subtitle_manager/ISubtNoteView.h"
#include "shell/subtitle_manager/ISubtPlayer.h"
#include "shell/subtitle_manager/ISubtUndoView.h"
#include "shell/subtitle_manager/ISubtWaveView.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <typeinfo>

namespace {

constexpr quint8 kFormatLrcRtf = 1;

TSrtHandle_base *mainHandle() { return SubtitlePool ? SubtitlePool->Main : nullptr; }

}  // namespace

void TSubManager::HookHandle(TSrtHandle_base *handle) {
  if (!handle) return;
  // The lambdas capture this, so the destructor clears them on the pool's handles. Hooking the
  // same handle again just replaces them.
  handle->OnChanged = [this](QObject *source, int kind, int row, int timeMs) {
    OnSubtChanged(source, kind, row, timeMs);
  };
  handle->OnRowSelected = [this](QObject *sender) { OnRowFocused(sender); };
  handle->SaveDialog = m_host.SubtitleSaveDialog();
  // The undo form may come and go; the events look for it at each edit.
  handle->OnBeforeEdit = [this](TSrtHandle_base *h, quint8 kind, int first, int last) {
    if (m_undo) m_undo->BeforeSubtEdit(h, kind, first, last);
  };
  handle->OnAfterEdit = [this](TSrtHandle_base *h, quint8 kind, int first, int last) {
    if (m_undo) m_undo->AfterSubtEdit(h, kind, first, last);
  };
}

void TSubManager::BindLrcRtfEditor(TSrtHandle_base *handle) {
  // Only the Unicode LRC-RTF class itself: its rows are the tags of an editor.
  if (!handle || typeid(*handle) != typeid(TLrcRtfHandle)) return;
  auto *rtf = static_cast<TLrcRtfHandle *>(handle);
  const QString file = rtf->FileName;
  // The main place is recognised by file name, so the pool must already hold the new set.
  const bool isMain = !file.compare(SubtitlePool->GetMainFileName(), Qt::CaseInsensitive);
  // LoadDictation must come before the engine and rich edit are taken, as they serve the file it
  // loaded. Without a note window, or when either is null, the handle gets an editor of its own.
  if (isMain && m_note) m_note->LoadDictation(file);
  if (isMain && m_note && m_note->DictationEngine() && m_note->DictationEditor())
    rtf->UseSharedEditor(m_note->DictationEngine(), m_note->DictationEditor());
  else
    rtf->CreateOwnEditorFromFile(file);
  // The rows are the editor's tags, so the file is read once an editor is in place.
  rtf->LoadFromFile(file);
}

// The first branch that recognises the source decides which views to refresh; a null or unknown
// source changes nothing.
void TSubManager::OnSubtChanged(QObject *source, int kind, int row, int timeMs) {
  if (!source) return;
  if (m_wave && m_wave->IsSentenceLayer(source)) {
    if (kind == 8) {
      if (m_editor) m_editor->FollowCurrentRow();
    } else if (kind == 4) {
      if (m_editor) m_editor->RefreshAfterInsert();
      TSrtHandle_base *main = mainHandle();
      // For kind 4 with row 3 and timeMs 12500, an LRC-RTF main has tag 3 rewritten to 12500 ms in
      // the note window; with other formats the editor alone is refreshed.
      if (m_note && main && main->FormatCode == kFormatLrcRtf) m_note->SetTagTime(row, timeMs);
    } else if (kind != 5) {
      // Kind 5 from the layer is ignored; the remaining kinds refresh the row and move the focus
      // to it.
      refreshEditorRow();
    }
  } else if (m_note && m_note->IsDictationManager(source)) {
    refreshEditorRow();
    markSentence();
    m_host.RefreshAuxAlignment();
  } else if (m_editor && m_editor->IsEditor(source)) {
    // Kinds 4, 5, 8 and above leave the waveform's sentence as it is; the editor isn't refreshed
    // from its own notice.
    if (kind <= 3 || kind == 6 || kind == 7) markSentence();
  } else if (m_editor && m_editor->IsTimeDialog(source)) {
    if (kind == 1) {
      markSentence();
      m_editor->RefreshAfterInsert();
    } else if (kind == 9) {
      refreshEditorAlignment();
    }
  } else if (m_undo && m_undo->IsUndoStep(source)) {
    // An undone or redone step may add or remove rows: the marks follow the rows.
    if (m_wave && m_wave->HasManager()) m_wave->RecalcMarks();
    // This refreshes the alignment and the row without moving the editor's focus, unlike
    // refreshEditorRow.
    refreshEditorAlignment();
  } else if (source == this) {
    markSentence();
    refreshEditorRow();
  } else if (source == FollowMarker()) {
    markSentence();
    if (m_editor) m_editor->FollowCurrentRow();
  }
}

void TSubManager::OnRowFocused(QObject *sender) {
  try {
    // A waveform view may exist before it has a manager or a loaded picture, so both are tested
    // before marking.
    if (m_editor && m_editor->IsEditor(sender) && m_wave && m_wave->HasManager() &&
        m_wave->IsLoaded())
      m_wave->SelectCurrentSentence();
  } catch (...) {
    // Focus moves with every key in the grid; a failed mark must not stop it.
  }
}

void TSubManager::markSentence() {
  if (m_wave && m_wave->HasManager()) m_wave->SelectCurrentSentence();
}

void TSubManager::refreshEditorAlignment() {
  if (!m_editor) return;
  m_host.RefreshAuxAlignment();
  m_editor->RefreshRow();
}

void TSubManager::refreshEditorRow() {
  if (!m_editor) return;
  refreshEditorAlignment();
  FocusEditorRow();
}

void TSubManager::FocusEditorRow() {
  TSrtHandle_base *main = mainHandle();
  if (m_editor && main) m_editor->FocusRow(main->CurrentRow);
}

void TSubManager::RefreshViews(bool isMain, QObject *editorToSkip) {
  if (!SubtitlePool) return;
  TSrtHandle_base *main = SubtitlePool->Main;
  if (main) main->MediaLength = qint32(m_player.GetDuration());
  SubtitlePool->DetachAuxCallbacks();
  m_host.EnableSwapMainAux1(SubtitlePool->Aux1 != nullptr);
  m_host.RebindSubtitleBar();
  // A change of an auxiliary leaves the waveform's binding alone. main is null here when the main
  // place was closed.
  if (isMain && m_wave && m_wave->HasManager()) {
    m_wave->BindSubtitleHandle(main);
    m_wave->DrawAtMediaPos();
  }
  // editorToSkip has an effect just when the editor recognises it as its own source; with null the
  // editor is reloaded.
  if (m_editor && !(editorToSkip && m_editor->IsEditor(editorToSkip))) m_editor->Reload();
  m_host.RefreshSubtitleViewer();
  if (m_note) {
    m_note->UpdateSubtNames();
    m_note->UpdateReadOnly();
  }
  // The steps were recorded against the replaced main handle, so they can't be kept once it
  // changes.
  if (isMain && m_undo) m_undo->ClearAll();
  applyControls();
  UpdateSubtButtons();
}

void TSubManager::applyControls() {
  const TSrtHandle_base *main = mainHandle();
  const quint8 mode = m_player.RepeatMode();
  TSubtControlStates states;
  // An LRC-RTF main enables the button by itself; another format needs an existing editor.
  states.dictationEditorButton = main && (main->FormatCode == kFormatLrcRtf || m_editor);
  states.saveAsSrtVisible = main && main->FormatCode == kFormatLrcRtf;
  states.ignoreNoDlgVisible = main && !main->IsLrc;
  // The A-B key modes own the sentence buttons' keys.
  states.sentenceButtons = m_mainLoaded && (mode == kRepeatNormal || mode == kRepeatSentence ||
                                            mode == kRepeatPauseAtEnd);
  states.sentenceRepeatModes = m_mainLoaded;
  states.sentenceGripVisible = m_mainLoaded && MainScreenState < 2;
  states.subtitleCommands = m_mainLoaded;
  m_host.ApplySubtControls(states);
}

void TSubManager::UpdateSubtButtons() {
  TSubtHideButtons buttons;
  // These follow the handles, not m_mainLoaded, so a handle without a file name still counts.
  if (SubtitlePool) {
    buttons.main = SubtitlePool->Main != nullptr;
    buttons.aux1 = SubtitlePool->Aux1 != nullptr;
    buttons.aux2 = SubtitlePool->Aux2 != nullptr;
  }
  m_host.ApplyHideButtons(buttons);
}
