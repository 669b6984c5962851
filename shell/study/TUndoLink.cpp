/*
 * Joins the undo form to its two users: the subtitle manager reports edits through this object,
 * and the undo and redo actions work on the form's manager through m_controls.
 */
#include "shell/study/TUndoLink.h"

#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyRun.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitle_views/undo/TFmNote_base_undo.h"
#include "subtitle_views/undo/TUndoControls.h"

TUndoLink::TUndoLink(IStudyRun &run, IStudyCommands &commands)
    : m_run(run), m_commands(commands), m_form(std::make_unique<TFmNote_base_undo>()) {
  m_controls = std::make_unique<TUndoControls>(m_form->Manager());
  m_controls->AttachEvents = true;
  m_controls->SetUndoAction(m_commands.Action(QStringLiteral("ActEditSubT_undo")));
  m_controls->SetRedoAction(m_commands.Action(QStringLiteral("ActEditSubT_redo")));
  if (m_run.Subtitles()) m_run.Subtitles()->SetUndo(this);
}

TUndoLink::~TUndoLink() {
  // Unregistered first, so the subtitle manager holds no pointer to an object being destroyed.
  if (m_run.Subtitles()) m_run.Subtitles()->SetUndo(nullptr);
  // The controls were built on the form's manager, so they must go while the form still exists.
  m_controls.reset();
}

bool TUndoLink::IsUndoStep(const QObject *source) { return TFmNote_base_undo::IsUndoStep(source); }

void TUndoLink::BeforeSubtEdit(TSrtHandle_base *handle, quint8 kind, int first, int last) {
  m_form->BeforeSubtEdit(handle, kind, first, last);
}

void TUndoLink::AfterSubtEdit(TSrtHandle_base *handle, quint8 kind, int first, int last) {
  m_form->AfterSubtEdit(handle, kind, first, last);
}

void TUndoLink::ClearAll() { m_form->ClearAll(); }
