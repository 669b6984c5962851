/*
 * Runs the dictation pane on top of TRhNoteMgr, with an engine that can tell the time of the tag
 * at a text position. The pane is editable only while the main subtitle is a dictation;
 * UpdateReadOnly switches between that state and the placeholder. Moving by links goes through the
 * engine's index, and GotoLink also seeks the player.
 */
#include "notes/TRhNotSubMgr.h"

#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TQZFileOpenSave.h"
#include "foundation/UpwardServices.h"
#include "notes/INotePlayer.h"
#include "notes/INoteWindowHost.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"

#include <QCoreApplication>

TRhNotSubMgr::TRhNotSubMgr(INoteWindowHost *host, QObject *owner) : TRhNoteMgr(host, owner) {
  IsDictation = true;
}

void TRhNotSubMgr::CreateEngine() {
  setEngine(new TRxLrcLinkNoting(nullptr, m_editor.get()), "rhnote_lrc");
}

TRxLrcLinkNoting *TRhNotSubMgr::LrcEngine() const {
  // The cast is unchecked, so an override of CreateEngine must install a TRxLrcLinkNoting or a
  // class derived from it.
  return static_cast<TRxLrcLinkNoting *>(m_engine);
}

bool TRhNotSubMgr::IsOnTimeTag(const QPoint &point, qint32 *ms) {
  const int at = RichEditCharFromPos(m_editor.get(), point);
  if (at < 0) return false;
  m_engine->RefreshPlainText();
  const qint32 time = m_engine->TimeTagAtPos(at);
  // Off a tag this stores a negative time, but a point outside the text leaves ms untouched. The
  // base version instead reports -1 for a tag whose time it does not know.
  if (ms) *ms = time;
  return time >= 0;
}

// Typing right behind a tag's "]" would take the tag's font.
bool TRhNotSubMgr::caretInsideLink() const {
  const int caret = m_editor->selStart();
  return m_engine->TimeTagAtPos(caret) >= 0 || m_engine->TimeTagAtPos(caret - 1) >= 0;
}

bool TRhNotSubMgr::ExportTimeMarks(const QString &fileName) { return ExportLrcRtfAsSrt(fileName); }

bool TRhNotSubMgr::ExportLrcRtfAsSrt(QString fileName) {
  if (!IsDictation || !IsLrcRtfSubtitleActive()) return false;
  m_engine->IndexDirty = m_engine->PlainTextDirty = true;
  m_engine->BuildIndex();
  if (m_engine->GetLinkCount() == 0) {
    QzMessageBox(kNoTimeMarkMessage);
    return false;
  }
  // The extension is added, not exchanged: a FileName of "a.rtf" is offered as "a.rtf.srt". The
  // result is only a suggestion for the dialog, and cancelling there returns false without a
  // message.
  if (fileName.isEmpty())
    fileName = FileName.isEmpty() ? DefaultFileName(QStringLiteral(".srt"))
                                  : FileName + QStringLiteral(".srt");
  const QString name =
      TQZFileOpenSave::AskSaveFileName(true, CurrentMediaFile(), QStringLiteral(".srt"), QString(),
                                       QString(), QStringLiteral("calc"), fileName, projectDir());
  if (name.isEmpty()) return false;
  if (!SubtitlePool->GetMainHandle()->SaveSrt(name, true, -1, true)) {
    QzMessageBox(SaveErrorText(name, QString()));
    return false;
  }
  QzMessageBox(QStringLiteral("Done!\r\n The file has been saved to:\r\n\r\n") + name);
  return true;
}

void TRhNotSubMgr::UpdateReadOnly() {
  const bool active = IsLrcRtfSubtitleActive();
  m_editor->SetReadOnly(!active);
  if (!active) {
    m_editor->clear();
    m_editor->replaceSelection(DictationPlaceholder());
    m_editor->setSelection(0, 0);
    // Putting in the placeholder is not an edit by the learner, so the modified flag is cleared
    // last, after the text changes.
    m_editor->setModified(false);
  }
  if (m_host) m_host->SetDictationSaveEnabled(active);
}

void TRhNotSubMgr::CaretToNextLink() { m_engine->GotoNextLink(); }

void TRhNotSubMgr::CaretToPrevLink() { m_engine->GotoPrevLink(); }

void TRhNotSubMgr::GotoLink(int offset) {
  const int link = m_engine->GotoLinkRelative(offset);
  // The range check also covers a document without tags, where there is no time to read.
  if (link < 0 || link >= m_engine->GetLinkCount()) return;
  if (INotePlayer *player = NotePlayer()) player->GotoTime(m_engine->TextTimes[link]);
}

void TRhNotSubMgr::SyncToMediaPos() {
  INotePlayer *player = NotePlayer();
  m_engine->GotoLinkOfTime(player ? player->GetPosition() : 0);
}

int TRhNotSubMgr::LinkCount() {
  m_engine->EnsureIndexed();
  return m_engine->GetLinkCount();
}

int TRhNotSubMgr::CurLinkIndex() {
  m_engine->EnsureIndexed();
  // The index has to be current first, or the caret would be compared with tag positions from
  // before the last edit.
  return m_engine->IndexOfLinkAtPos(m_editor->selStart());
}
