/*
 * Owns one rich-text editor with its link engine and highlighter, and handles the editor's
 * keyboard and mouse events for the note window. Init must run after construction and before any
 * event, because the handlers use the engine without a check. Edits mark the engine's index dirty
 * and rebuild it, clicks on a time tag seek the player, and font and paragraph state goes back to
 * the host for its controls. The host and the player may be absent.
 */
#include "notes/TRhNoteMgr.h"

#include "foundation/UiLanguage.h"

#include "notes/INotePlayer.h"
#include "notes/INoteWindowHost.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"

#include <QCoreApplication>

namespace {

constexpr int kEditorFontSize = 14;

// The rich edit's own alignment and line-spacing shortcuts (Ctrl with E, J,
// R, L, 1, 2, 5) would reformat the learner's note behind the tags' backs.
bool isBlockedCtrlKey(int key) {
  switch (key) {
    case Qt::Key_E:
    case Qt::Key_J:
    case Qt::Key_R:
    case Qt::Key_L:
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_5:
      return true;
    default:
      return false;
  }
}

// Alignments other than right and center, justified text included, are reported as 0.
int alignmentCode(RichAlignment alignment) {
  switch (alignment) {
    case RichAlignment::Right:
      return 1;
    case RichAlignment::Center:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

QString TRhNoteMgr::DictationPlaceholder() {
  return UiText("FmNote", "Text_NoLrcRtf",
                QStringLiteral(" No .lrc-rtf loaded. Right click to add !"));
}

TRhNoteMgr::TRhNoteMgr(INoteWindowHost *host, QObject *owner)
    : QObject(owner),
      m_host(host),
      m_highlighter(std::make_unique<TRH_HLight>()),
      m_editor(std::make_unique<TTntRichEdit_Rx>()) {
  m_highlighter->SetOwnerManager(this);
  connect(m_editor.get(), &RichDocument::paragraphsChanged, this, &TRhNoteMgr::OnEditorChange);
}

TRhNoteMgr::~TRhNoteMgr() {
  // The engine and the widget hold the editor: both go before it.
  delete m_engine;
  m_engine = nullptr;
}

// Kept out of the constructor because CreateEngine is virtual: called from there, it would build
// the base engine for the derived panes too. The highlighter is bound after the engine exists, and
// the modified flag is cleared last so that the setup text does not count as an edit.
void TRhNoteMgr::Init() {
  CreateEngine();
  m_highlighter->Bind(m_editor.get(), m_engine);
  SetupEditor();
  m_editor->setModified(false);
  QCoreApplication::processEvents();
}

// Takes ownership of the engine and deletes the one before it.
void TRhNoteMgr::setEngine(TRxLinkNoting *engine, const char *editorName) {
  delete m_engine;
  m_engine = engine;
  m_editor->setObjectName(QString::fromLatin1(editorName));
}

void TRhNoteMgr::CreateEngine() { setEngine(new TRxLinkNoting(nullptr, m_editor.get()), "rhnote"); }

void TRhNoteMgr::SetupEditor() {
  // The size is set before the placeholder goes in, so that the placeholder is written with it.
  m_editor->DefAttributes().SetSize(kEditorFontSize);
  m_editor->SelAttributes().SetSize(kEditorFontSize);
  if (IsDictation) {
    m_editor->replaceSelection(DictationPlaceholder());
    m_editor->setSelection(0, 0);
  }
  m_editor->SetWordWrap(m_host && m_host->ActionChecked("ActEditWordWrap"));
  m_editor->SetHideSelection(true);
  m_editor->SetSelectionBar(true);
  const quint16 codePage = m_host ? m_host->CodePageOption() : 0;
  // A code page option of 0 means that no code page is forced on inserted text.
  m_editor->UseInsertCodePage = codePage != 0;
  m_editor->InsertCodePage = codePage;
  m_view = m_host ? m_host->SetupEditor(*this) : nullptr;
  m_editor->ApplyToView();
}

bool IsLrcRtfSubtitleActive() {
  // A missing pool, no main subtitle or one of another kind all give false, since dynamic_cast on
  // a null pointer yields null.
  return SubtitlePool && dynamic_cast<TLrcRtfHandle *>(SubtitlePool->GetMainHandle());
}

bool TRhNoteMgr::inactiveDictation() const { return IsDictation && !IsLrcRtfSubtitleActive(); }

bool TRhNoteMgr::keysBlocked() const {
  return m_editor->ReadOnly() || m_engine->FollowPlayback || inactiveDictation();
}

bool TRhNoteMgr::FollowsPlayback(bool fallback) const {
  const TMFOptsHandle_base *project = m_host ? m_host->Project() : nullptr;
  if (!project) return fallback;
  switch (project->NotePaneMode) {
    case TMFOptsHandle_base::kNotesOnly:
      return !IsDictation;
    case TMFOptsHandle_base::kDictationOnly:
      return IsDictation;
    case TMFOptsHandle_base::kNotesAndDictation:
      return true;
    default:
      return fallback;
  }
}

// --- editor events ---

void TRhNoteMgr::OnEditorChange() {
  // Text that code puts in or that is still loading would cause a rebuild for each step, so only
  // other changes go on. In an inactive dictation pane the text is just the placeholder.
  if (inactiveDictation() || m_engine->ProgrammaticChange || (m_view && m_view->Loading())) return;
  m_engine->IndexDirty = m_engine->PlainTextDirty = true;
  m_engine->EnsureIndexed();
  m_highlighter->MarkAllDone();
}

void TRhNoteMgr::OnEditorEnter() {
  if (Detached || !m_host) return;
  m_host->ActivatePane(*this);
}

bool TRhNoteMgr::OnEditorKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
  // Finding reads the note, so it works in a pane that follows playback too.
  if (ctrl && key == Qt::Key_F && !Detached && m_host) {
    m_host->ShowFind(*this);
    return true;
  }
  // Returning true consumes the key, so a blocked pane swallows it here and the editor does not
  // act on it.
  if (keysBlocked()) return true;
  if (ctrl && isBlockedCtrlKey(key)) return true;
  CaretFontName = m_editor->SelAttributes().GetName();
  return false;
}

bool TRhNoteMgr::caretInsideLink() const { return m_engine->IsInsideLinkAt(m_editor->selStart()); }

bool TRhNoteMgr::OnEditorKeyPress(QChar ch) {
  if (keysBlocked()) return true;
  // Control characters, characters above 127 and the full stop are left to the editor's own
  // handling; "é" (233), for example, returns false here.
  if (ch.unicode() < 32 || ch.unicode() > 127 || ch == u'.') return false;
  m_engine->RefreshPlainText();
  // Typed text takes the font at the caret, so inside a tag it would look like part of the tag.
  // The default font is set first, and the character is then inserted here, which is why the
  // method returns true.
  if (caretInsideLink()) {
    TFontSpec font;
    m_editor->DefAttributes().AssignTo(font);
    m_editor->SelAttributes().AssignFont(font);
  }
  m_editor->replaceSelection(QString(ch));
  return true;
}

void TRhNoteMgr::OnEditorKeyUp(int, Qt::KeyboardModifiers) {
  if (keysBlocked()) return;
  UpdateFontControls();
  UpdateEditActions();
  if (IsDictation && m_host) m_host->DictationChanged(*this);
}

bool TRhNoteMgr::IsOnTimeTag(const QPoint &point, qint32 *ms) {
  const int at = RichEditCharFromPos(m_editor.get(), point);
  if (at < 0) return false;
  m_engine->RefreshPlainText();
  const int line = RichEditLineFromChar(m_editor.get(), at);
  // Looks for a tag close to the pointer, but only on the same line: for at = 20 it tests
  // positions 14 to 21. This finds that there is a tag and not its time, so ms becomes -1 and
  // OnEditorMouseDown asks the engine for the time at the caret.
  for (int pos = at - 6; pos <= at + 1; ++pos) {
    if (pos < 0 || RichEditLineFromChar(m_editor.get(), pos) != line) continue;
    if (m_engine->IsTimeTagAt(pos)) {
      if (ms) *ms = -1;
      return true;
    }
  }
  return false;
}

void TRhNoteMgr::OnEditorMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers,
                                   const QPoint &point) {
  if (inactiveDictation()) return;
  m_engine->PlainTextDirty = true;
  m_engine->RefreshPlainText();
  qint32 ms = -1;
  if (button == Qt::LeftButton && IsOnTimeTag(point, &ms)) {
    if (ms < 0) ms = m_engine->LinkTimeAtCaret();
    if (ms >= 0) {
      SyncHighlight(ms);
      if (INotePlayer *player = NotePlayer()) {
        // A tag past the media's end seeks to its end.
        const qint64 duration = player->GetDuration();
        // With a duration of 60000 a tag at 75000 seeks to 60000. A duration of 0 or less gives no
        // limit, so the tag's time is used as it is.
        player->GotoTime(duration > 0 ? qint32(qMin<qint64>(ms, duration)) : ms);
      }
      QCoreApplication::processEvents();
    }
  }
  UpdateFontControls();
}

Qt::CursorShape TRhNoteMgr::OnEditorMouseMove(const QPoint &point) {
  if (inactiveDictation()) return Qt::IBeamCursor;
  return IsOnTimeTag(point) ? Qt::PointingHandCursor : Qt::IBeamCursor;
}

void TRhNoteMgr::OnEditorMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &,
                                 const QPoint &globalPoint) {
  if (Detached) return;
  if (button == Qt::RightButton && m_host) {
    // Playback pauses for the menu and goes on afterwards only when it ran:
    // a menu choice never starts a lesson the learner had paused.
    INotePlayer *player = NotePlayer();
    // From here a null player also means "was not playing", so the pause and the resume are
    // skipped together.
    if (player && !player->IsPlaying()) player = nullptr;
    if (player) player->PauseByUser();
    const TNotePopup menu = !IsDictation               ? TNotePopup::Note
                            : IsLrcRtfSubtitleActive() ? TNotePopup::Dictation
                                                       : TNotePopup::DictationAddSubtitle;
    m_host->PopupMenu(menu, globalPoint);
    if (player) player->ResumeWithRewind();
  }
  UpdateEditActions();
}

void TRhNoteMgr::UpdateFontControls() {
  if (!m_host) return;
  const TRxTextAttributesW &sel = m_editor->SelAttributes();
  m_host->ShowFontState({sel.GetName(), sel.GetSize(), sel.GetStyle()});
}

void TRhNoteMgr::UpdateEditActions() {
  // Pending events run before the selection and paragraph are read, so the state shown includes
  // their effects.
  QCoreApplication::processEvents();
  if (!m_host) return;
  const RichParaFormat para =
      m_editor->paraFormat(m_editor->paragraphFromPos(m_editor->selStart()));
  m_host->ShowEditState(*this, {m_editor->selLength() > 0, alignmentCode(para.alignment),
                                para.bullet, m_editor->SelAttributes().GetStyle()});
}
